#pragma once
// The window under test: a real TForm1 with recording boxes, shown offscreen,
// and its controls found by their object names.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runs/memory_sinks.h"
#include "runs/sim_state.h"
#include "ui/boxes.h"
#include "ui/form1.h"
#include "ui/memo_log.h"

struct TRecordingErrorBox final : TErrorBox {
    std::vector<std::string> Shown;
    void Show(std::string_view text) override { Shown.emplace_back(text); }
};

inline int LineBreaks(const std::string& text)
{
    int count = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2))
        ++count;
    return count;
}

inline std::string LastLine(const std::string& text)
{
    std::string body = text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text;
    const std::size_t start = body.rfind("\r\n");
    return start == std::string::npos ? body : body.substr(start + 2);
}

// Lets queued replots and repaints happen, as after a handler returns.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class FormTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetSimulationState();
        BuildWindow();
    }
    // A window of its own, as at program start, in the current directory.
    void BuildWindow()
    {
        Form = std::make_unique<TForm1>(Messages, Errors);
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Settle();
        Find(Button1, "Button1"), Find(Button2, "Button2"), Find(Button3, "Button3"), Find(Button4, "Button4");
        Find(Memo1, "Memo1");
        for (int n = 1; n <= 8; ++n) Find(Edits[n - 1], "Edit" + std::to_string(n));
        for (int n = 1; n <= 11; ++n) Find(Labels[n - 1], "Label" + std::to_string(n));
        for (int n = 1; n <= 4; ++n) Find(Charts[n - 1], "Chart" + std::to_string(n));
    }
    void TearDown() override { Form.reset(); }

    template <class T>
    void Find(T*& control, const std::string& name)
    {
        control = Form->findChild<T*>(QString::fromStdString(name));
        ASSERT_NE(control, nullptr) << name;
    }

    TEditField* Edit(int number) const { return Edits.at(std::size_t(number - 1)); }

    std::string Log() const { return Form->Log().Text(); }
    // What the widget shows, in the log's CR LF form.
    std::string Shown() const { return LogTextOf(Memo1->toPlainText()); }
    std::array<int, 4> Points() const
    {
        return {Chart1->PointCount(), Chart2->PointCount(), Chart3->PointCount(), Chart4->PointCount()};
    }
    std::array<int, 4> Replots() const
    {
        return {Chart1->ReplotCount(), Chart2->ReplotCount(), Chart3->ReplotCount(), Chart4->ReplotCount()};
    }
    void Click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }

    TRecordingBox Messages;
    TRecordingErrorBox Errors;
    std::unique_ptr<TForm1> Form;

    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    std::array<TEditField*, 8> Edits{};
    std::array<QLabel*, 11> Labels{};
    std::array<TChartPanel*, 4> Charts{};
    // The names the window gives them.
    TEditField *&Edit1 = Edits[0], *&Edit2 = Edits[1], *&Edit3 = Edits[2], *&Edit4 = Edits[3];
    TEditField *&Edit5 = Edits[4], *&Edit6 = Edits[5], *&Edit7 = Edits[6], *&Edit8 = Edits[7];
    QLabel *&Label1 = Labels[0], *&Label2 = Labels[1], *&Label3 = Labels[2], *&Label4 = Labels[3];
    QLabel *&Label5 = Labels[4], *&Label6 = Labels[5], *&Label7 = Labels[6], *&Label8 = Labels[7];
    QLabel *&Label9 = Labels[8], *&Label10 = Labels[9], *&Label11 = Labels[10];
    TChartPanel *&Chart1 = Charts[0], *&Chart2 = Charts[1], *&Chart3 = Charts[2], *&Chart4 = Charts[3];
};
