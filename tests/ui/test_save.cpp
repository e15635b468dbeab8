// "Ulož"'s five files: the bitmaps and the log as the window hands them over,
// the log in Windows-1250 as the text area holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "frontend/help_text.h"
#include "model/message_box.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "runs/sim_state.h"
#include "temp_dir.h"
#include "ui/save_outputs.h"

namespace {

// Each test saves once, in its own directory, at 2009-01-05 08:07:06.
class Save : public TempDirTest {
protected:
    // Saves once through the real save path, with two fixed inputs: a clock, so file names are
    // predictable, and callbacks that hand over the bitmaps and the log text.
    void SaveOnce(const std::string& log)
    {
        TSaveSession session = UlozSession(Dir.string());
        // The fixed reading gives the stamp 090105_080706 (year, month, day, then hour, minute,
        // second, two digits each), which begins every file name checked below.
        session.Clock = [] { return TClockReading{2009, 1, 5, 8, 7, 6}; };
        // Chart n yields n bytes of 'b', so the length of each saved bitmap shows which chart went
        // into which file.
        SaveOutputs(session, {[](int chart) { return std::string(std::size_t(chart), 'b'); }, [log] { return log; }});
    }
    std::string SavedLog() const { return Read(Dir / "090105_080706.txt"); }
};

TEST_F(Save, WritesTheFourBitmapsInOrderAndTheLog)
{
    SaveOnce("x\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"090105_080706graf1.bmp", "090105_080706graf2.bmp", "090105_080706graf3.bmp",
                                              "090105_080706graf4.bmp", "090105_080706.txt"}));
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(Read(Dir / ("090105_080706graf" + std::to_string(chart) + ".bmp")), std::string(std::size_t(chart), 'b'));
    EXPECT_EQ(SavedLog(), "x\r\n");
}

TEST_F(Save, AnEmptyLogGivesAnEmptyFile)
{
    SaveOnce("");
    EXPECT_TRUE(Names().contains("090105_080706.txt"));
    EXPECT_EQ(SavedLog(), "");
}

TEST_F(Save, TheHelpLogIs628BytesOfWindows1250)
{
    TMemoryLog log;
    log.Append("an earlier line");
    ShowHelp(log);
    // The expected 628 bytes hold only the six help lines, so neither the earlier line nor the
    // first help call is left in the saved log.
    ShowHelp(log);  // twice still gives the six lines once
    SaveOnce(log.Text());

    const std::string bytes = SavedLog();
    // 70 + 93 + 141 + 135 + 45 + 132 = 616 bytes of text, plus six CR LF pairs, give 628.
    ASSERT_EQ(bytes.size(), 628u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x84'), 4);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x93'), 3);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x94'), 1);
    EXPECT_EQ(bytes.substr(0, 6), "V \xBE" "avo");  // ľ
    EXPECT_NE(bytes.find("Tla\xE8idlo \x84Krokuj\x93 a  \x84Vykresli\x94 sa"), std::string::npos);
    EXPECT_NE(bytes.find("V\xFDstup  sa d\xE1 ulo\x9Ei\x9D"), std::string::npos) << "ť is 0x9D";

    // Six lines of the given lengths, each followed by CR LF.
    const std::size_t lengths[] = {70, 93, 141, 135, 45, 132};
    // Walks from one CR LF to the next, checking each line's length; ending exactly at the size
    // means nothing follows the last CR LF.
    std::size_t at = 0;
    for (const std::size_t length : lengths) {
        const std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end - at, length);
        at = end + 2;
    }
    EXPECT_EQ(at, bytes.size());
}

TEST_F(Save, AFullRunLogIsSavedLineForLine)
{
    // Cleared before and after, so this run neither sees nor leaves simulation state shared with
    // other tests.
    ResetSimulationState();
    TMemoryLog log;
    TMemoryCharts charts;
    TRecordingBox box;
    TFieldTexts texts = StartFieldTexts();
    texts[0] = "25";
    RunFull(texts, TRunPorts{log, charts, box});
    ASSERT_TRUE(box.Shown.empty());

    SaveOnce(log.Text());
    const std::string bytes = SavedLog();

    std::size_t lines = 0, at = 0, end;
    while ((end = bytes.find("\r\n", at)) != std::string::npos) {
        // A lone LF inside a line would mean the text was not kept line for line.
        EXPECT_EQ(bytes.substr(at, end - at).find('\n'), std::string::npos);
        ++lines;
        at = end + 2;
    }
    // 25 is the value set into the first field.
    EXPECT_EQ(lines, 25u + 10u);
    EXPECT_EQ(at, bytes.size());  // ends with CR LF
    EXPECT_NE(bytes.find("\xE8" "as, s\xFAradnica, r\xFD" "chlos\x9D, f()\r\n"), std::string::npos);
    ResetSimulationState();
}

TEST_F(Save, AHandEditedLogIsSavedAsItStands)
{
    const std::string edited = "Krok 1\r\nnapísané rukou";
    SaveOnce(edited);
    // The last line keeps its missing CR LF, and í and é each become one byte.
    EXPECT_EQ(SavedLog(), "Krok 1\r\nnap\xEDsan\xE9 rukou");
}

TEST_F(Save, ACharacterWindows1250LacksBecomesAQuestionMark)
{
    // ñ is two bytes in UTF-8 and becomes a single '?'.
    SaveOnce("a\xC3\xB1" "b\r\n");  // ñ
    EXPECT_EQ(SavedLog(), "a?b\r\n");
}

}  // namespace
