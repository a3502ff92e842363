/*
 * Checks the address file. SaveAddresses writes four number parts, the search flag as 1 or 0 and
 * two names in double quotes, one item per CR LF line. ReadAddressItems reads them back and counts
 * the items it read before the first one it cannot parse.
 */
#include "launcher/address_file.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(AddressFile, SevenLinesNumbersThenQuotedNames) {
    TempDir dir;
    Addresses a;
    a.parts = {192, 168, 0, 1.5};
    a.searchServer = true;
    a.serverName = QStringLiteral("Ana Lu\u00EDsa");
    a.clientName = QStringLiteral("x;y");
    ASSERT_TRUE(SaveAddresses(dir.file("IP.INI"), a));
    // The fourth part keeps its fraction, and the accented letter is written as the single byte
    // 0xED.
    EXPECT_EQ(ReadText(dir.file("IP.INI")), "192\r\n168\r\n0\r\n1.5\r\n1\r\n\"Ana Lu\xEDsa\"\r\n\"x;y\"\r\n");

    AddressItems items = ReadAddressItems(dir.file("IP.INI"));
    EXPECT_EQ(items.count, 7);
    EXPECT_EQ(items.parts, a.parts);
    EXPECT_EQ(items.searchServer, 1);
    EXPECT_EQ(items.serverName, a.serverName);
    EXPECT_EQ(items.clientName, a.clientName);
}

TEST(AddressFile, ReadsUpToTheFirstError) {
    TempDir dir;
    WriteText(dir.file("IP.INI"), "10\r\n20\r\nnope\r\n40\r\n1\r\n\"a\"\r\n\"b\"\r\n");
    AddressItems items = ReadAddressItems(dir.file("IP.INI"));
    // Line three is not a number, so only two items count, even though the lines after it are
    // valid.
    EXPECT_EQ(items.count, 2);
    EXPECT_EQ(items.parts[1], 20);

    WriteText(dir.file("IP.INI"), "1\n2\n3\n4\n0\n\"server\"\n");
    items = ReadAddressItems(dir.file("IP.INI"));
    EXPECT_EQ(items.count, 6);
    EXPECT_EQ(items.serverName, QStringLiteral("server"));

    EXPECT_EQ(ReadAddressItems(dir.file("none.INI")).count, 0);
}
