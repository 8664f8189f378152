#pragma once
// "Lumivox.ini": the COM port number 1 ... 16, CR LF; then, in files this
// program writes, "Adapter=" and what the port's adapter is remembered by
// (older files and programs read the first line only). A serial server in
// the network is remembered as a path: "Adapter=path:rfc2217://host:4001".

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivox {

inline constexpr int kComPorts = 16;
inline constexpr const char* kPortFileName = "Lumivox.ini";

// The port number of the file's first line; 1 when the file is missing or
// its first line is not a number in 1 ... 16.
int readPortFile(const std::filesystem::path& file);

// The same for the file's bytes (its beginning is enough).
int portFromText(std::string_view bytes);

// The adapter the file remembers; empty when it names none.
std::string adapterFromText(std::string_view bytes);
std::string readPortAdapter(const std::filesystem::path& file);

// Replaces the file (through a temporary file, so a failure keeps the old
// one). False when it cannot be written.
bool writePortFile(const std::filesystem::path& file, int port, std::string_view adapter = {});

}  // namespace lumivox
