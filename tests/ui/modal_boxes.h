#pragma once
// Answers real modal message boxes through the event loop, the way a user meets them: the box
// is shown with exec(), takes the focus from the window (and from an open cell editor), and is
// answered by a click on one of its buttons found by its caption. Every box seen is recorded
// with its text, so a test can say "exactly one message, this one".
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <string>
#include <vector>

namespace ruvanta::ui::test {

class ModalBoxes {
public:
    // A box that arrives when no answer is queued gets its default (else its escape) button.
    ModalBoxes() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~ModalBoxes() { timer_.stop(); }
    ModalBoxes(const ModalBoxes&) = delete;
    ModalBoxes& operator=(const ModalBoxes&) = delete;

    // The caption of the button to press on the next box ("확인", "예", "아니요", "취소").
    void answer(const std::string& caption) { answers_.push_back(caption); }

    // The texts of the boxes answered so far, in order.
    const std::vector<std::string>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last_) return;
        last_ = box;
        seen_.push_back(box->text().toStdString());
        QAbstractButton* button = nullptr;
        if (!answers_.empty()) {
            const QString caption = QString::fromStdString(answers_.front());
            answers_.pop_front();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption) button = b;
        }
        if (!button) button = box->defaultButton();
        if (!button) button = box->escapeButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
        if (button) button->click();
    }

    QTimer timer_;
    QPointer<QMessageBox> last_;
    std::deque<std::string> answers_;
    std::vector<std::string> seen_;
};

}  // namespace ruvanta::ui::test
