// "Ulož" and the charts' exports while another window of the program saves
// into the same directory: the window goes on painting and answering, says
// after about a second that it waits, writes once the other is done, and
// closes at once, leaving nothing half-written.
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "form_fixture.h"
#include "ui/chart_menu.h"

namespace {

// Another instance of the program stopped inside its save in `dir`: a
// process that holds the directory's lock until Release(), or for at most
// `mostMs`, so that a window that blocks fails the test (a call returns only
// once the other is gone) instead of hanging it. No timing: under load a
// click may take long, but never as long as that.
class TOtherWindowSaving {
public:
    explicit TOtherWindowSaving(const QString& dir, int mostMs = 30000)
    {
        const std::string path = QFile::encodeName(dir).toStdString();
        if (pipe(Locked) != 0 || pipe(Go) != 0) return;
        Pid = fork();
        if (Pid == 0) {  // only calls that are safe after a fork
            close(Go[1]);  // else the release never reaches the poll below
            close(Locked[0]);
            const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(Locked[1], "!", 1) != 1) _exit(1);
            pollfd go{Go[0], POLLIN, 0};
            poll(&go, 1, mostMs);
            _exit(0);
        }
        close(Locked[1]);
        close(Go[0]);
        char signal = 0;
        Holding = read(Locked[0], &signal, 1) == 1;
        close(Locked[0]);
    }
    ~TOtherWindowSaving() { Release(); }
    void Release()
    {
        if (Pid <= 0) return;
        close(Go[1]);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    // Still holding the lock, not yet released nor timed out.
    bool StillHolding() const { return Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0; }
    bool Holding = false;

private:
    int Locked[2] = {-1, -1}, Go[2] = {-1, -1};
    pid_t Pid = -1;
};

template <class Condition>
bool WaitFor(Condition condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms) QTest::qWait(10);
    return condition();
}

class SaveWaits : public FormTest {
protected:
    void SetUp() override
    {
        ResetSimulationState();
        ASSERT_TRUE(Dir.isValid());
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
        BuildWindow();
        QDir::setCurrent(previous);  // the window keeps the directory it was built in
        Form->SetClock([] { return TClockReading{2009, 1, 5, 8, 7, 6}; });
        QObject::connect(&Timer, &QTimer::timeout, [this] { ++Ticks; });
        Timer.start(20);
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QLabel* Note() const { return Form ? Form->findChild<QLabel*>(QStringLiteral("SaveWaitNote")) : nullptr; }

    QTemporaryDir Dir;
    QTimer Timer;
    int Ticks = 0;
};

TEST_F(SaveWaits, UlozKeepsTheWindowAnsweringSaysItWaitsAndSavesWhenTheOtherIsDone)
{
    TOtherWindowSaving other(Dir.path());
    ASSERT_TRUE(other.Holding);
    Click(Button2);
    EXPECT_TRUE(other.StillHolding()) << "the click returns while the other window saves";
    EXPECT_EQ(Note(), nullptr) << "nothing said at once";
    Click(Button4);  // "Pomoc", handled meanwhile
    EXPECT_EQ(LineBreaks(Log()), 6);
    const int ticksBefore = Ticks;
    ASSERT_TRUE(WaitFor([&] { return Note() != nullptr; }, 10000)) << "a note after about a second";
    EXPECT_GT(Ticks, ticksBefore) << "a timer fires meanwhile";
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_EQ(Note()->text(), QString::fromUtf8("Do tohto priečinka práve ukladá iné okno programu. Uloží sa, hneď ako skončí."));
    EXPECT_TRUE(Form->rect().contains(Note()->geometry()));
    EXPECT_TRUE(Files().isEmpty());

    other.Release();
    Form->SaveQueue().WaitUntilIdle();
    EXPECT_EQ(Files().size(), 5);
    // What the window showed at the click: the empty log, not the help shown since.
    EXPECT_EQ(QFileInfo(Dir.filePath(QStringLiteral("090105_080706.txt"))).size(), 0);
    EXPECT_EQ(Note(), nullptr);
    EXPECT_TRUE(Errors.Shown.empty());
    EXPECT_EQ(LineBreaks(Log()), 6) << "the log is the window's, not the save's";
}

TEST_F(SaveWaits, ClosingTheWindowWhileItWaitsTakesNoLongerAndLeavesNothing)
{
    TOtherWindowSaving other(Dir.path());
    ASSERT_TRUE(other.Holding);
    Click(Button2);
    QTest::qWait(50);
    Form->close();
    Form.reset();
    EXPECT_TRUE(other.StillHolding()) << "closed while the other window saves";
    other.Release();
    EXPECT_TRUE(Files().isEmpty()) << Files().join(u' ').toStdString();
}

TEST_F(SaveWaits, AnExportWaitsInTheBackgroundToo)
{
    const QString path = Dir.filePath(QStringLiteral("graf.png"));
    Form->SetSaveFileChooser([&](const TSaveFileRequest&, QString&) { return path; });
    TOtherWindowSaving other(Dir.path());
    ASSERT_TRUE(other.Holding);
    Form->ChartMenu(1)->SavePicture();
    EXPECT_TRUE(other.StillHolding()) << "the export returns while the other window saves";
    ASSERT_TRUE(WaitFor([&] { return Note() != nullptr; }, 10000));
    EXPECT_TRUE(Files().isEmpty());
    other.Release();
    Form->SaveQueue().WaitUntilIdle();
    EXPECT_EQ(Files(), QStringList{QStringLiteral("graf.png")});
    QFile png(path);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png.read(8).startsWith("\x89PNG"));
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(SaveWaits, AFailureAfterTheWaitShowsTheErrorBox)
{
    TOtherWindowSaving other(Dir.path());
    ASSERT_TRUE(other.Holding);
    Click(Button2);
    // The directory goes while the save waits.
    ASSERT_TRUE(QDir(Dir.path()).removeRecursively());
    other.Release();
    Form->SaveQueue().WaitUntilIdle();
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_EQ(Errors.Shown[0], "Cannot create file \"" + QFileInfo(Dir.path()).absoluteFilePath().toStdString() +
                                   "/090105_080706graf1.bmp\". No such file or directory.");
}

}  // namespace
