#pragma once
// The mechanism's picture of one state, painted to fit the widget (its
// proportions kept, centred on white).
#include <QWidget>

#include "scene/scene_shapes.h"

class TMechanismView final : public QWidget {
    Q_OBJECT
public:
    explicit TMechanismView(QWidget* parent = nullptr);
    void SetScene(TScene scene);
    const TScene& Scene() const { return Shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TScene Shown;
};
