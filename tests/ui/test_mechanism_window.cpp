// The mechanism window: opened by "Mechanizmus", it plays the main run with a
// ring on each chart that leaves every saved file and export as it was; its
// keyboard; its GIF, valid, all or none.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <gif_lib.h>

#include <fstream>
#include <set>
#include <iterator>

#include "form_fixture.h"
#include "scene/gif_animation.h"
#include "scene/mechanism_scene.h"
#include "scene/playback.h"
#include "scene/scene_table.h"
#include "model/param_table.h"
#include "sweep/sweep.h"
#include "ui/settled_motion_view.h"
#include "ui/chart_export.h"
#include "ui/scene_painter.h"

namespace {

std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MechanismTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Form->SetSaveFileChooser([this](const TSaveFileRequest& request, QString& /*selectedFilter*/) {
            Requests.push_back(request);
            return Answer;
        });
    }
    TMechanismWindow* Open()
    {
        QPushButton* button = Form->findChild<QPushButton*>(QStringLiteral("Button7"));
        EXPECT_EQ(button->text(), QString::fromUtf8("Mechanizmus"));
        EXPECT_EQ(button->geometry(), QRect(936, 520, 113, 25));
        Click(button);
        TMechanismWindow* window = Form->Mechanism();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        return window;
    }
    // Everything a user can save or export from the four charts and the log.
    std::vector<std::string> Outputs()
    {
        std::vector<std::string> outputs{Log()};
        for (int slot = 1; slot <= 4; ++slot) {
            TChartPanel* chart = Form->Chart(slot);
            outputs.push_back(chart->BmpBytes());
            outputs.push_back(ChartPng(*chart, 2).toStdString());
            outputs.push_back(ChartSvg(*chart).toStdString());
            Answer = Dir.filePath(QStringLiteral("body%1.csv").arg(slot));
            Form->ChartMenu(slot)->Menu()->findChild<QAction*>(QStringLiteral("SavePoints"))->trigger();
            outputs.push_back(ReadFile(Answer));
        }
        return outputs;
    }

    std::vector<TSaveFileRequest> Requests;
    QString Answer;
    QTemporaryDir Dir;
};

TEST_F(MechanismTest, PlaysTheMainRunWithRingsThatNoOutputContains)
{
    Click(Button1);
    const std::vector<std::string> closed = Outputs();
    EXPECT_EQ(Form->Rings(), nullptr) << "nothing of the mechanism exists until it is opened";

    TMechanismWindow* window = Open();
    ASSERT_EQ(window->Track().Count(), 501u);  // the rest it starts from and the 500 steps
    EXPECT_TRUE(window->Track().MainRun);
    EXPECT_TRUE(window->Playing());
    // From the start, without the event loop's own ticks in between.
    window->ShowStep(0);
    window->AdvanceBy(3 / window->Speed());  // 3 model seconds: 30 steps of 0.1
    EXPECT_EQ(window->ShownStep(), 30u);
    window->SetPlaying(false);
    Settle();
    // The rings stand on the charts' points of that step.
    ASSERT_TRUE(Form->Rings()->At(1));
    EXPECT_EQ(*Form->Rings()->At(1), Chart1->PointAt(29));  // (t, x): the charts begin at step 1
    EXPECT_EQ(*Form->Rings()->At(3), Chart3->PointAt(29));
    const QPointF phase = *Form->Rings()->At(2);
    bool onAPoint = false;
    for (int i = 0; i < Chart2->PointCount(); ++i) onAPoint = onAPoint || Chart2->PointAt(i) == phase;
    EXPECT_TRUE(onAPoint);
    EXPECT_TRUE(Chart1->parentWidget()->findChild<QWidget*>(QStringLiteral("Chart1Ring"))->isVisible());

    EXPECT_EQ(Outputs(), closed) << "saved files and exports with the mechanism playing";
    EXPECT_TRUE(Errors.Shown.empty());

    // Closed, the rings go.
    window->close();
    Settle();
    EXPECT_FALSE(Form->Rings()->At(1));
    EXPECT_FALSE(window->Playing());
}

TEST_F(MechanismTest, FollowsTheRunsAndStepsByKeyboard)
{
    TMechanismWindow* window = Open();
    EXPECT_TRUE(window->Track().Empty());
    EXPECT_FALSE(window->Playing());
    for (int i = 0; i < 3; ++i) Click(Button3);  // "Krokuj" three times
    EXPECT_EQ(window->Track().Count(), 4u);
    EXPECT_EQ(window->ShownStep(), 3u) << "the newest step";
    EXPECT_EQ(*Form->Rings()->At(1), Chart1->PointAt(2));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* slider = window->findChild<QSlider*>(QStringLiteral("MechanismStep"));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(window->ShownStep(), 2u);
    EXPECT_EQ(slider->value(), 2);
    QTest::keyClick(slider, Qt::Key_Space);
    EXPECT_TRUE(window->Playing());
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(window->ShownStep(), 2u) << "the arrows step only while paused";
    QTest::keyClick(window->findChild<QPushButton*>(QStringLiteral("MechanismPlay")), Qt::Key_Space);
    EXPECT_FALSE(window->Playing());

    // Every control is named for assistive tools.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus && !qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }

    Button1->click();
    EXPECT_EQ(window->Track().Count(), 501u);
    EXPECT_TRUE(window->Playing()) << "\"Vykresli\" plays its run from the start";
    EXPECT_EQ(window->ShownStep(), 0u);
    Settle();
}

struct TReader {
    std::string Bytes;
    std::size_t At = 0;
};

int ReadBytes(GifFileType* file, GifByteType* into, int size)
{
    auto& reader = *static_cast<TReader*>(file->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(size), reader.Bytes.size() - reader.At);
    std::copy_n(reader.Bytes.data() + reader.At, n, into);
    reader.At += n;
    return int(n);
}

std::vector<std::uint8_t> Indexed(const TMechanismTrack& track, std::size_t index)
{
    const QImage image = SceneImage(MechanismScene(track.Params, StateAt(track, index), SceneScaleOf(track)), false);
    std::vector<std::uint8_t> indices(std::size_t(SceneWidth * SceneHeight));
    const std::vector<std::uint32_t> palette(SceneColours.begin(), SceneColours.end());
    for (int y = 0; y < SceneHeight; ++y)
        IndexPixels(std::span(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), std::size_t(SceneWidth)),
                    palette, indices.data() + std::size_t(y) * SceneWidth);
    return indices;
}

TEST_F(MechanismTest, SavesTheRunAsAGifAllOrNone)
{
    Edit1->setText(QStringLiteral("60"));
    Click(Button1);
    TMechanismWindow* window = Open();
    auto* speed = window->findChild<QComboBox*>(QStringLiteral("MechanismSpeed"));
    speed->setCurrentIndex(speed->findData(10.0));  // 10 model seconds a second: 4 steps of 0.1 a frame

    Answer = Dir.filePath(QStringLiteral("pohyb"));
    window->findChild<QPushButton*>(QStringLiteral("MechanismSave"))->click();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].ProposedPath.contains(QStringLiteral("mechanizmus_")));
    EXPECT_TRUE(Errors.Shown.empty());
    TReader reader{ReadFile(Dir.filePath(QStringLiteral("pohyb.gif")))};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, SceneWidth);
    EXPECT_LE(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, SceneHeight);
    const std::vector<std::size_t> frames = AnimationFrames(window->Track(), 10);
    ASSERT_EQ(gif->ImageCount, int(frames.size()));
    EXPECT_EQ(frames.size(), 16u);  // steps 0, 4, ..., 56 and the last, 60
    const auto frame = [&](int k) {
        const SavedImage& image = gif->SavedImages[k];
        return std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + SceneWidth * SceneHeight);
    };
    EXPECT_EQ(frame(0), Indexed(window->Track(), 0));
    EXPECT_EQ(frame(gif->ImageCount - 1), Indexed(window->Track(), 60));
    DGifCloseFile(gif, &error);

    // Into a folder that is not there: the error box, and no file anywhere.
    Answer = Dir.filePath(QStringLiteral("chyba/pohyb.gif"));
    window->findChild<QPushButton*>(QStringLiteral("MechanismSave"))->click();
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_NE(Errors.Shown[0].find("Cannot create file"), std::string::npos);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pohyb.gif"});

    // "Kopírovať obrázok": the frame shown.
    window->findChild<QPushButton*>(QStringLiteral("MechanismCopy"))->click();
    EXPECT_EQ(QApplication::clipboard()->image().width(), qRound(SceneWidth * window->devicePixelRatioF()));
}

// "Prehrať" of the settled motion at 10 m/s (start values): the mechanism
// loops its whole periods, rings no chart, and its GIF is one seamless loop.
TEST_F(MechanismTest, PlaysTheSettledMotionInALoop)
{
    Click(Button1);
    Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
    const TSweepRequest request = MakeSweepRequest(StartParams(), TSweepSettings{10, 11, 2, 100000});
    const std::vector<TSweepRow> rows = RunSweep(request);
    Form->Analysis()->ShowSettledMotion(request, rows[0]);
    TSettledMotionView* part = Form->Analysis()->SettledMotion();
    Settle();
    auto* play = part->findChild<QPushButton*>(QStringLiteral("SettledPlay"));
    ASSERT_TRUE(play->isVisible()) << "the main window gives the hook";
    Click(play);

    TMechanismWindow* window = Form->Mechanism();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const TMechanismTrack& track = window->Track();
    EXPECT_TRUE(track.Periodic);
    EXPECT_FALSE(track.MainRun);
    EXPECT_EQ(track.Count(), part->Motion().T.size());
    EXPECT_EQ(track.Params.TransportVelocity, 10);
    EXPECT_TRUE(window->Playing());
    EXPECT_FALSE(Form->Rings()->At(1)) << "no ring for a motion the charts do not show";
    // Past the loop's end it goes on from the start, over and over.
    const double loop = double(track.Count() - 1) * StepDuration(track) / window->Speed();
    window->ShowStep(0);
    window->AdvanceBy(loop * 2.5);
    EXPECT_TRUE(window->Playing());
    window->SetPlaying(false);
    EXPECT_NEAR(double(window->ShownStep()), double(track.Count() - 1) / 2, 1);
    // The stick-slip cycle: the block both light and dark along the loop.
    std::set<std::uint32_t> shades;
    const TSceneScale scale = SceneScaleOf(track);
    for (std::size_t i = 0; i < track.Count(); i += 7)
        for (const TShape& shape : MechanismScene(track.Params, StateAt(track, i), scale))
            if (shape.Part == TScenePart::Block) shades.insert(*shape.Fill);
    EXPECT_EQ(shades, (std::set<std::uint32_t>{BlockSlipping, BlockSticking}));

    // Its GIF: the whole periods once, the loop's end left out (the first frame follows).
    Answer = Dir.filePath(QStringLiteral("cyklus.gif"));
    window->SaveAnimation();
    TReader reader{ReadFile(Answer)};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const std::vector<std::size_t> frames = AnimationFrames(track, window->Speed());
    ASSERT_EQ(gif->ImageCount, int(frames.size()));
    const double stepsPerFrame = window->Speed() / AnimationFramesPerSecond / StepDuration(track);
    EXPECT_NEAR(double(frames.size()), double(track.Count() - 1) / stepsPerFrame, 1);
    EXPECT_EQ(frames.front(), 0u);
    EXPECT_GT(double(frames.back()) + stepsPerFrame, double(track.Count() - 1) - 1);
    EXPECT_LT(frames.back(), track.Count() - 1);
    const SavedImage& first = gif->SavedImages[0];
    const SavedImage& last = gif->SavedImages[gif->ImageCount - 1];
    EXPECT_EQ(std::vector<std::uint8_t>(first.RasterBits, first.RasterBits + SceneWidth * SceneHeight),
              Indexed(track, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(last.RasterBits, last.RasterBits + SceneWidth * SceneHeight),
              Indexed(track, frames.back()));
    DGifCloseFile(gif, &error);
    EXPECT_TRUE(Errors.Shown.empty());
}

}  // namespace
