/*
 * Reads and writes a small file whose first line holds a COM port number. Reading falls back to
 * port 1 for a missing file, an overlong or unparsable first line, or a number outside 1 to
 * kComPorts. Writing goes to a temporary file that is then renamed over the target.
 */
#include "link/port_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "link/framing.h"

namespace lumivox {

namespace {
// A first line this long holds no port number.
constexpr std::size_t kMaxLine = 32;
}  // namespace

int portFromText(std::string_view bytes)
{
    // The first line ends at the first CR or LF: "3\r\n" gives "3".
    const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    // readPortFile hands over at most kMaxLine bytes, so a line of that length may be cut short
    // and is refused.
    if (line.size() >= kMaxLine)
        return 1;
    const std::optional<int32_t> n = parseDecimal(line);
    // parseDecimal strips spaces at both ends, so " 4 " gives 4; 0 or a number above kComPorts
    // gives 1.
    return n && *n >= 1 && *n <= kComPorts ? *n : 1;
}

int readPortFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 1;
    // Only the first line counts; a few bytes are enough for it.
    char head[kMaxLine] = {};
    in.read(head, sizeof head);
    return portFromText(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

bool writePortFile(const std::filesystem::path& file, int port)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << port << "\r\n";
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // If the rename fails, the temporary file is removed and the old file stays as it was.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace lumivox
