// The port file's bytes: whatever they are, the port is one of COM 1 ... 16,
// and only the first line decides it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "serial/port_file.h"

using namespace lumivox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int port = portFromText(bytes);
    FUZZ_CHECK(port >= 1 && port <= kComPorts);

    const std::size_t lineEnd = bytes.find_first_of("\r\n");
    if (lineEnd != std::string_view::npos) {
        std::string otherRest(bytes.substr(0, lineEnd + 1));
        otherRest += "9\r\n";
        FUZZ_CHECK(portFromText(otherRest) == port);
    }
    return 0;
}
