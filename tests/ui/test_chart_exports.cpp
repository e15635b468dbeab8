// What the charts' menu writes: PNG at twice the size, SVG and PDF as
// vectors, the points as CSV that reads back bit for bit, proposed file names,
// and the all-or-none writing of a chosen file.
#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "child_process.h"
#include "error_of.h"
#include "frontend/chart_files.h"
#include "ui/chart_export.h"
#include "ui/chart_panel.h"
#include "ui/points_csv.h"
#include "ui/qt_text.h"
#include "files/all_or_none_files.h"

namespace fs = std::filesystem;

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + end.size();
    }
    EXPECT_EQ(from, text.size()) << "text after the last line end";
    return lines;
}

class ChartExports : public testing::Test {
protected:
    void SetUp() override
    {
        Chart = std::make_unique<TChartPanel>(ChartOfSlot(1));
        Chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Chart.get()));
        for (int i = 1; i <= 150; ++i) Chart->AddPoint(i * 0.1, std::sin(i * 0.1) * 3);
        Settle();
    }
    std::unique_ptr<TChartPanel> Chart;
};

TEST_F(ChartExports, PngIsTwiceTheChartsSizeAndPrintsAtItsScreenSize)
{
    const QByteArray png = ChartPng(*Chart, 2);
    ASSERT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QImage image = QImage::fromData(png, "PNG");
    EXPECT_EQ(image.size(), QSize(900, 700));
    EXPECT_EQ(image.dotsPerMeterX(), qRound(192 / 0.0254));
    // The same picture as the bitmap, at twice the resolution: a marker is a
    // 10 x 10 black square where the bitmap has a 5 x 5 one.
    const QPointF p = Chart->PointAt(40);
    const QPoint center(qRound(Chart->xAxis->coordToPixel(p.x()) * 2), qRound(Chart->yAxis->coordToPixel(p.y()) * 2));
    EXPECT_EQ(image.pixel(center), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(ChartExports, SvgIsXmlWithOneMarkerPerPointAndTheTextAsText)
{
    for (const bool zoomed : {false, true}) {
        if (zoomed) {  // a view that leaves points outside, zoomed as a user zooms
            const QPoint from(int(Chart->xAxis->coordToPixel(3)), int(Chart->yAxis->coordToPixel(2)));
            const QPoint to(int(Chart->xAxis->coordToPixel(9)), int(Chart->yAxis->coordToPixel(-1)));
            QTest::mousePress(Chart.get(), Qt::LeftButton, {}, from);
            QTest::mouseMove(Chart.get(), (from + to) / 2);
            QTest::mouseMove(Chart.get(), to);
            QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, to);
            Settle();
            ASSERT_FALSE(Chart->IsAutoScaled());
        }
        const QByteArray svg = ChartSvg(*Chart);
        QXmlStreamReader xml(svg);
        int markers = 0, clipped = 0, depthInClip = 0;
        QStringList texts;
        QString root;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                const auto a = xml.attributes();
                if (root.isEmpty()) root = a.value(QStringLiteral("width")).toString() + u'x' + a.value(QStringLiteral("height")).toString();
                if (xml.name() == QStringLiteral("g") && a.hasAttribute(QStringLiteral("clip-path"))) ++depthInClip;
                if (xml.name() == QStringLiteral("rect") && a.value(QStringLiteral("width")) == QStringLiteral("4")
                    && a.value(QStringLiteral("fill")) == QStringLiteral("#000000")) {
                    ++markers;
                    clipped += depthInClip > 0;
                }
                if (xml.name() == QStringLiteral("text")) texts << xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("g") && depthInClip > 0) {
                --depthInClip;
            }
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(root, QStringLiteral("450x350"));
        EXPECT_TRUE(texts.contains(QString::fromUtf8("súradnica vs. čas")));
        EXPECT_GE(texts.size(), 5) << "title and tick labels";
        if (!zoomed) {
            EXPECT_EQ(markers, Chart->PointCount());
        } else {
            int inView = 0;  // points inside, plus those whose marker reaches in
            for (int i = 0; i < Chart->PointCount(); ++i)
                inView += Chart->xAxis->range().contains(Chart->PointAt(i).x());
            EXPECT_GE(markers, inView);
            EXPECT_LT(markers, Chart->PointCount());
        }
        EXPECT_EQ(clipped, markers) << "markers are clipped to the plot area";
    }
}

TEST_F(ChartExports, PdfIsOnePageOfTheChartsSizeWithTextAsText)
{
    const QByteArray pdf = ChartPdf(*Chart);
    ASSERT_TRUE(pdf.startsWith("%PDF-1."));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    const QString text = QString::fromLatin1(pdf);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    // 450 x 350 pixels at 96 dpi are 337.5 x 262.5 points.
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto box = mediaBox.match(text);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 337.5, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 262.5, 0.5);
    EXPECT_TRUE(text.contains(QStringLiteral("/FontFile"))) << "fonts embedded for the text";
}

TEST(PointsCsvText, HasTheQuantitiesAsHeaderAndReadsBackBitForBit)
{
    TChartPanel chart(ChartOfSlot(1));
    std::vector<QPointF> points;
    double t = 0;
    for (int i = 1; i <= 1000; ++i) {
        t += 0.1;  // a running sum, as the runs make the time
        points.emplace_back(t, std::sin(t) * std::exp(-t / 7));
    }
    points.emplace_back(1e301, -5e-324);
    points.emplace_back(std::numeric_limits<double>::max(), -0.0);
    points.emplace_back(std::numeric_limits<double>::max(), -1.0 / 3);
    for (const QPointF& p : points) chart.AddPoint(p.x(), p.y());

    const std::string csv = PanelPointsCsv(chart, QString::fromUtf8("čas"), QString::fromUtf8("súradnica"));
    const std::vector<std::string> lines = Lines(csv, "\r\n");
    ASSERT_EQ(lines.size(), points.size() + 1);
    EXPECT_EQ(lines[0], "čas,súradnica");
    for (int i = 0; i < chart.PointCount(); ++i) {
        const std::string& line = lines[std::size_t(i) + 1];
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        double x = 0, y = 0;
        const char* const end = line.data() + line.size();
        ASSERT_EQ(std::from_chars(line.data(), line.data() + comma, x).ptr, line.data() + comma) << line;
        ASSERT_EQ(std::from_chars(line.data() + comma + 1, end, y).ptr, end) << line;
        const QPointF p = chart.PointAt(i);  // in the series' order
        EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(p.x())) << line;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(p.y())) << line;
    }
    // The shortest text that reads back: 0.1 + 0.1 is 0.2, one more 0.1 is not 0.3.
    EXPECT_EQ(lines[1].substr(0, 4), "0.1,");
    EXPECT_EQ(lines[2].substr(0, 4), "0.2,");
    EXPECT_EQ(lines[3].substr(0, 20), "0.30000000000000004,");

    const TChartPanel empty(ChartOfSlot(1));
    EXPECT_EQ(PanelPointsCsv(empty, QStringLiteral("rýchlosť"), QStringLiteral("f()")), "rýchlosť,f()\r\n");
}

// The core strips the diacritics of Latin letters by a table of its own (the
// page has no Qt); it must agree with Unicode's canonical decomposition as Qt
// applies it, letter for letter.
TEST(ChartFileNames, LatinLettersLoseTheirDiacriticsAsUnicodeDecomposesThem)
{
    const auto byQt = [](const QString& title) {
        QString safe;
        for (const QChar c : title.normalized(QString::NormalizationForm_D)) {
            if (c.category() == QChar::Mark_NonSpacing) continue;
            const bool kept =
                (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
            if (kept) safe += c;
            else if (!safe.isEmpty() && !safe.endsWith(u'_')) safe += u'_';
        }
        while (safe.endsWith(u'_')) safe.chop(1);
        return safe.isEmpty() ? QStringLiteral("graf") : safe;
    };
    for (const auto& [first, last] : {std::pair{0x20, 0x24F}, std::pair{0x300, 0x36F}, std::pair{0x1E00, 0x1EFF}})
        for (char32_t c = char32_t(first); c <= char32_t(last); ++c) {
            const QString title = QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("b");
            EXPECT_EQ(QString::fromStdString(FileNameSafe(title.toStdString())), byQt(title)) << std::hex << unsigned(c);
        }
    for (const TChartRow& row : ChartTable)
        EXPECT_EQ(QString::fromStdString(FileNameSafe(row.Title)), byQt(QtText(row.Title))) << row.Title;
}

// --- Writing a chosen file all or nothing ---------------------------------------

class AllOrNone : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "oscilator-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path Dir;
};

TEST_F(AllOrNone, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    const std::string path = (Dir / "graf.svg").string();
    WriteFileAllOrNone(path, "first");
    EXPECT_EQ(ReadFile(path), "first");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));
    WriteFileAllOrNone(path, std::string(100000, 'x'));
    EXPECT_EQ(ReadFile(path), std::string(100000, 'x'));
    EXPECT_EQ(Names(), std::vector<std::string>{"graf.svg"});
}

TEST_F(AllOrNone, AFailureNamesThePathWithTheSystemsReasonAndLeavesNoFile)
{
    fs::create_directory(Dir / "graf.png");
    const std::pair<fs::path, const char*> cases[] = {
        {Dir / "graf.png", "Is a directory"},
        {Dir / "missing" / "graf.png", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases)
        EXPECT_EQ(ErrorOf([&] { WriteFileAllOrNone(path.string(), "bytes"); }),
                  "Cannot create file \"" + path.string() + "\". " + reason);
    EXPECT_EQ(Names(), std::vector<std::string>{"graf.png"});
    EXPECT_TRUE(fs::is_empty(Dir / "graf.png"));
}

TEST_F(AllOrNone, AWriteThatDoesNotFitKeepsTheOldFileWhole)
{
    const std::string path = (Dir / "body.csv").string();
    WriteFileAllOrNone(path, "old\r\n");
    const std::string report = InChild([&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the child
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no setrlimit";
        WriteFileAllOrNone(path, std::string(10000, 'n'));
        return "written";
    });
    EXPECT_EQ(report, "error: Stream write error");
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"body.csv"});
}

TEST_F(AllOrNone, ADirectoryWithoutWritePermissionGetsNoFile)
{
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string path = (Dir / "graf.pdf").string();
    const std::string report = InChild([&]() -> std::string {
        // Permissions do not stop root: become "nobody" first.
        if (!DropRoot())
            return "cannot drop root";
        WriteFileAllOrNone(path, "bytes");
        return "written";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + path + "\". Permission denied");
    EXPECT_TRUE(Names().empty());
}

}  // namespace
