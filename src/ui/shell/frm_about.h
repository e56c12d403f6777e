#pragma once
// The program information window: the picture and the version.
#include <QDialog>

class QLabel;

namespace ruvanta::ui {

// "Ver. " + the build's version (RUVANTA_VERSION, also what ruvanta-cli --version prints).
QString versionText();

class frm_About : public QDialog {
public:
    explicit frm_About(QWidget* parent = nullptr);
    QLabel* pic_About;
    QLabel* lblVer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace ruvanta::ui
