#include "ui/shell/qt_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "support/temp_home.h"

using namespace ruvanta;
using namespace ruvanta::ui;

namespace {

// Runs `inspect` on the modal window once it is up (it must close it).
void whenModal(const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, [inspect] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        inspect(w);
    });
}

QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts.sort();
    return texts;
}

}  // namespace

TEST(QtMessages, QuestionsHaveKoreanButtonsAndTheirDefault) {
    QtMessages messages;
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "농장명 중복");
        EXPECT_EQ(buttonTexts(box), (QStringList{"아니요", "예"}));
        EXPECT_EQ(box->defaultButton()->text(), "아니요");
        box->defaultButton()->click();
    });
    EXPECT_EQ(messages.ask("덮어쓰시겠습니까?", Buttons::YesNo, Answer::No, Icon::None, "농장명 중복"),
              Answer::No);

    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Ruvanta");
        EXPECT_EQ(buttonTexts(box), (QStringList{"아니요", "예", "취소"}));
        box->reject();  // Escape answers Cancel
    });
    EXPECT_EQ(messages.ask("변경된 자료를 저장할까요?", Buttons::YesNoCancel, Answer::Yes), Answer::Cancel);

    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->text(), "설치된 프린터가 없습니다.\n프린터를 설치하십시오.");
        EXPECT_EQ(buttonTexts(box), (QStringList{"확인"}));
        box->defaultButton()->click();
    });
    messages.show("설치된 프린터가 없습니다.\n프린터를 설치하십시오.", Icon::Warning);
}

TEST(QtMessages, FileDialogsTakeTitleFilterSuffixAndFolder) {
    ruvanta::test::TempFolder dir("ruvanta-dialogs");
    const QString folder = QString::fromStdString(dir.dir().string());
    QtMessages messages;
    FileRequest r;
    r.title = "새농장 등록";
    r.initialFolder = folder.toStdString();
    r.initialName = "새 농장";
    r.filter = "Ruvanta 농장 자료(*.mdb)";
    r.defaultExt = "mdb";
    whenModal([folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "새농장 등록");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Ruvanta 농장 자료(*.mdb)"});
        EXPECT_EQ(dialog->defaultSuffix(), "mdb");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        dialog->selectFile(folder + "/한우");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = messages.chooseSaveFile(r);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QString::fromStdString(*chosen), folder + "/한우.mdb");  // the default extension added

    r.mustExist = true;
    r.initialName = (folder + "/농장.mdb").toStdString();  // a full path gives the folder too
    whenModal([folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        dialog->reject();
    });
    EXPECT_FALSE(messages.chooseOpenFile(r).has_value());  // cancel
}
