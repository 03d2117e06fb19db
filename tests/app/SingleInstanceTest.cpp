// SPDX-License-Identifier: GPL-3.0-or-later
// One window per session: a later start hands its files to the window open and ends. Each
// test listens on a socket of its own, never on the session's (a real window may be open).

#include "SingleInstance.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    QString socketName() const { return QString::fromStdString(folder.file("window.socket")); }

    // A later start, on a thread of its own as in a process of its own.
    std::future<bool> laterStart(const QStringList& files) {
        return std::async(std::launch::async, [name = socketName(), files] {
            return SingleInstance(name).handOver(files);
        });
    }

    // Waits, serving the event loop, for the later start's answer.
    static bool answerOf(std::future<bool>& start) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000));
        return start.get();
    }

    fixture::TempFolder folder;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesOverAndTheFirstTakesThem) {
    SingleInstance first(socketName());
    ASSERT_TRUE(first.listen());
    QSignalSpy handed(&first, &SingleInstance::filesHandedOver);
    for (const QStringList& files :
         {QStringList{"/music/a b.flac", "/music/ü.mp3"}, QStringList{}}) {
        auto later = laterStart(files);
        EXPECT_TRUE(answerOf(later));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.isEmpty(); }));
        EXPECT_EQ(handed.takeFirst().at(0).toStringList(), files);
    }
    // Only one instance listens on a socket.
    EXPECT_FALSE(SingleInstance(socketName()).listen());
}

TEST_F(SingleInstanceTest, WithoutAWindowOpenTheStartIsTheFirstEvenOverALeftSocket) {
    EXPECT_FALSE(SingleInstance(socketName()).handOver({"/music/a.flac"}, 500));
    // An instance that was killed left its socket file behind: nobody answers on it.
    const std::string path = socketName().toStdString();
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(left, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    EXPECT_FALSE(SingleInstance(socketName()).handOver({"/music/a.flac"}, 500));
    SingleInstance first(socketName());
    EXPECT_TRUE(first.listen());
    auto later = laterStart({"/music/a.flac"});
    EXPECT_TRUE(answerOf(later));
}

TEST_F(SingleInstanceTest, AMessageThatIsNoListOfFilesIsDropped) {
    SingleInstance first(socketName());
    ASSERT_TRUE(first.listen());
    QSignalSpy handed(&first, &SingleInstance::filesHandedOver);
    // A size past any list, a count of 1.6 billion paths, a path of 4 GiB, bytes left over.
    for (const QByteArray& junk :
         {QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff", 8), QByteArray("\0\0\0\0\0\0\0\4abcd", 12),
          QByteArray("\0\0\0\0\0\0\0\x08\0\0\0\1\xff\xff\xff\xfe", 16),
          QByteArray("\0\0\0\0\0\0\0\x06\0\0\0\0zz", 14)}) {
        QLocalSocket socket;
        socket.connectToServer(socketName());
        ASSERT_TRUE(socket.waitForConnected(3000));
        socket.write(junk);
        ASSERT_TRUE(socket.waitForBytesWritten(3000));
        // The window has read the message once it drops the connection.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000))
            << junk.toHex().toStdString();
    }
    // The window still takes a real hand-over afterwards.
    auto later = laterStart({"/music/a.flac"});
    EXPECT_TRUE(answerOf(later));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.at(0).at(0).toStringList(), QStringList({"/music/a.flac"}));
}

} // namespace

// The window open takes handed-over files as Add does and comes forward; during a run they
// wait for its end, so the run's rows stay as it took them.
TEST_F(WindowTest, FilesHandedOverAreAddedAndTheWindowComesForward) {
    const QString longer = tone("long.wav", 240), later = tone("later.wav", 1);
    window->showMinimized();
    window->takeHandedOverFiles({longer});
    waitForAdding();
    EXPECT_FALSE(window->isMinimized());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(list()->GetItemCount(), 1);
    EXPECT_EQ(cell(0, TaskColumn::SourceFile), longer);
    EXPECT_TRUE(list()->GetCheck(0));

    typeOutputFolder(outputFolder());
    int rowsDuringRun = -1;
    holdRunsAt(0, 0);
    runWith(1004, [&](CAVConvertDlg&) {
        window->takeHandedOverFiles({later});
        QApplication::processEvents();
        rowsDuringRun = list()->GetItemCount();
        releaseRuns();
        return true;
    });
    EXPECT_EQ(rowsDuringRun, 1);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    waitForAdding();
    ASSERT_EQ(list()->GetItemCount(), 2);
    EXPECT_EQ(cell(1, TaskColumn::SourceFile), later);
}
