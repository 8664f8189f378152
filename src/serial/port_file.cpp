/*
 * Reads and writes the port file: a first line with the COM port number, then an optional
 * "Adapter=" line. The parsing works on bytes, so the readers only open the file and pass on a
 * bounded head. A file that cannot be opened yields the defaults, port 1 and no adapter.
 * writePortFile writes a sibling ".tmp" file and renames it over the target.
 */
#include "serial/port_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "core/numbers.h"

namespace lumivox {

namespace {
// A first line this long holds no port number.
constexpr std::size_t kMaxLine = 32;
// The adapter's line; an identity is a few dozen characters.
constexpr std::string_view kAdapterKey = "Adapter=";
constexpr std::size_t kMaxAdapterLine = 512;
constexpr std::size_t kMaxFileRead = 4096;
}  // namespace

int portFromText(std::string_view bytes)
{
    // The line ends at the first CR or LF, or at the end of the bytes. "3\r\n" gives 3; "17" or
    // "0" gives 1.
    const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    // readPortFile reads exactly 32 bytes, so a first line that fills that buffer is refused here
    // and never parsed as a cut-off number.
    if (line.size() >= kMaxLine)
        return 1;
    const std::optional<int32_t> n = parseDecimal(line);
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

std::string adapterFromText(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        // The first line that starts with the key and is within the length bound decides. A longer
        // line is passed over and the search goes on. CR LF yields an empty line between the two
        // characters, which matches nothing.
        if (line.size() <= kMaxAdapterLine && line.starts_with(kAdapterKey)) {
            const std::string_view value = line.substr(kAdapterKey.size());
            // Printable characters only: it goes into messages and lookups.
            for (char c : value)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    return {};
            return std::string(value);
        }
        start = end + 1;
    }
    return {};
}

std::string readPortAdapter(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    // Only the first 4096 bytes are looked at, and gcount trims the string to what was actually
    // read.
    std::string head(kMaxFileRead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return adapterFromText(head);
}

bool writePortFile(const std::filesystem::path& file, int port, std::string_view adapter)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << port << "\r\n";
        if (!adapter.empty())
            out << kAdapterKey << adapter << "\r\n";
        // The flush comes before the check so that a write error shows in the stream state, and
        // the temporary file can then be removed while the target stays untouched.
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
