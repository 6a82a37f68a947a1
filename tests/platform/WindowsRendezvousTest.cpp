#include "platform/WindowsInstanceRendezvous.h"

#include <gtest/gtest.h>

// The pipe and mutex names keep users and their sessions apart: any difference in either gives
// another name.
TEST(WindowsRendezvousName, DiffersForEveryUserAndSession) {
    const QString user = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001");
    const QString other = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1002");
    const QString names[] = {
        kvor::WindowsRendezvousName(user, 1),
        kvor::WindowsRendezvousName(user, 2),
        kvor::WindowsRendezvousName(other, 1),
        kvor::WindowsRendezvousName(other, 12),
        kvor::WindowsRendezvousName(other.left(other.size() - 1), 21),
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_TRUE(names[i].contains(i < 2 ? user : other.left(other.size() - 1))) << i;
        EXPECT_FALSE(names[i].contains(QLatin1Char('\\'))) << "a pipe name has no backslash";
        for (std::size_t j = i + 1; j < std::size(names); ++j) {
            EXPECT_NE(names[i], names[j]) << i << " " << j;
        }
    }
}
