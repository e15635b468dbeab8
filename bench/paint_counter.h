#pragma once
// Counts the paint events of the widgets it watches: the window benchmarks
// time a click until what it changed has been painted.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <map>

class TPaintCounter final : public QObject {
public:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        Counts[widget] = 0;
    }
    std::map<QObject*, int> Counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++Counts[watched];
        return false;
    }
};
