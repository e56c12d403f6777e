#pragma once
// A one-line label that ends in "…" when its text does not fit, instead of being cut
// mid-word; text() stays the whole text, and the tooltip shows it.
#include <QLabel>

namespace ruvanta::ui {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ruvanta::ui
