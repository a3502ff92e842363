#pragma once
#include <QString>
#include <array>
#include <filesystem>

// IP.INI: the four parts of the server address as numbers, the address
// switch (1 or 0), then the server's and the client's player names as quoted
// texts, one item a line.
struct Addresses {
    std::array<double, 4> parts{};
    bool searchServer = false;
    QString serverName;
    QString clientName;
};

// Replaces the file with the seven lines; false when it cannot be written
// (the previous file then stays as it was).
bool SaveAddresses(const std::filesystem::path& path, const Addresses& addresses);

// The items of the file, as many as could be read before the first error.
struct AddressItems {
    int count = 0;  // items read, 0 to 7, in file order
    std::array<double, 4> parts{};
    double searchServer = 0;
    QString serverName;
    QString clientName;
};
AddressItems ReadAddressItems(const std::filesystem::path& path);
