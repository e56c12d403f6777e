/*
 * Tests the message and file-dialog calls of QtMessages, which show QMessageBox and QFileDialog
 * windows. Each check first queues an inspector through whenModal, then makes the blocking call.
 * The inspector examines the modal window, closes it with a chosen button, accept or reject, and
 * the test then compares what the call returned.
 */
#include "ui/shell/qt_messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "support/temp_home.h"

using namespace ruvanta;
using namespace ruvanta::ui;

namespace {

// Runs `inspect` on the modal window once it is up (it must close it).
void whenModal(const std::function<void(QWidget*)>& inspect) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal window's own
    // loop. So whenModal must be called before the blocking call. If inspect leaves the window
    // open, that call never returns. ASSERT_NE here only leaves the lambda.
    QTimer::singleShot(0, [inspect] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        inspect(w);
    });
}

QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    // Sorting makes the comparison independent of the order the style lays the buttons out in.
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
        // The default button follows the default answer passed to ask (Answer::No gives 아니요).
        EXPECT_EQ(box->defaultButton()->text(), "아니요");
        box->defaultButton()->click();
    });
    EXPECT_EQ(messages.ask("덮어쓰시겠습니까?", Buttons::YesNo, Answer::No, Icon::None, "농장명 중복"),
              Answer::No);

    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // With no title argument, the box is titled "Ruvanta".
        EXPECT_EQ(box->windowTitle(), "Ruvanta");
        EXPECT_EQ(buttonTexts(box), (QStringList{"아니요", "예", "취소"}));
        // Rejecting yields Cancel even though Yes was the default answer.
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
        // The dialog itself is told not to ask about overwriting an existing file.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        dialog->selectFile(folder + "/한우");
        // accept is invoked by name through the meta-object system, as the test's way of
        // confirming the dialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = messages.chooseSaveFile(r);
    ASSERT_TRUE(chosen.has_value());
    // The chosen name had no extension, so defaultExt "mdb" was added to it.
    EXPECT_EQ(QString::fromStdString(*chosen), folder + "/한우.mdb");  // the default extension added

    r.mustExist = true;
    // With a full path as initialName, the dialog opens in that path's folder even though
    // initialFolder is set separately.
    r.initialName = (folder + "/농장.mdb").toStdString();  // a full path gives the folder too
    whenModal([folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // mustExist switches the dialog to opening an existing file instead of saving.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->directory().absolutePath(), folder);
        dialog->reject();
    });
    // Rejecting the dialog gives no value.
    EXPECT_FALSE(messages.chooseOpenFile(r).has_value());  // cancel
}

// Every text the file dialog shows of its own (labels, buttons and their tips, column
// headings, the places list, the kind of a folder) is Korean, and the columns are wide
// enough for their headings and for the names in the folder.
TEST(QtMessages, FileDialogSpeaksKoreanWithColumnsWideEnough) {
    ruvanta::test::TempFolder dir("ruvanta-dialogs");
    const QString folder = QString::fromStdString(dir.dir().string());
    // One subfolder and one file with a long name, so the listing has exactly two rows. The file
    // name later tests the first column's width.
    QDir(folder).mkdir(QStringLiteral("지난해 배합비 자료"));
    const QString farmName = QStringLiteral("한우 비육농장 2024년 하반기 배합비.mdb");
    QFile(folder + QLatin1Char('/') + farmName).open(QIODevice::WriteOnly);

    QtMessages messages;
    FileRequest r;
    r.title = "농장자료 열기";
    r.initialFolder = folder.toStdString();
    r.filter = "Ruvanta 농장 자료(*.mdb)";
    r.mustExist = true;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        // Detail view makes the dialog show its column headings.
        dialog->setViewMode(QFileDialog::Detail);
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        ASSERT_NE(model, nullptr);
        const QModelIndex root = tree->rootIndex();
        // QFileSystemModel fills in rows asynchronously, so this waits up to 5 seconds for both
        // entries.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }, 5000));
        QApplication::processEvents();

        QStringList texts;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible()) texts << l->text();
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible()) texts << b->text() << b->toolTip();
        for (int c = 0; c < model->columnCount(root); ++c)
            if (!tree->isColumnHidden(c)) texts << model->headerData(c, Qt::Horizontal).toString();
        if (auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
            for (int i = 0; i < side->model()->rowCount(); ++i)
                texts << side->model()->index(i, 0).data().toString();
        const QModelIndex sub = model->index(folder + QStringLiteral("/지난해 배합비 자료"));
        // Column 2 of the subfolder's row is the model's text for the kind of entry. That text
        // must be Korean too.
        texts << model->index(sub.row(), 2, sub.parent()).data().toString();
        for (QString t : texts) {
            // Our own texts, the user's folder and file names may hold Latin letters.
            for (const QString& ours : {QStringLiteral("Ruvanta"), QStringLiteral("mdb"), folder,
                                        QDir::home().dirName(), QStringLiteral("&")})
                t.remove(ours);
            // Strips access-key marks such as "(O)" before looking for Latin letters.
            t.remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)")));  // access keys: 열기(O)
            EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << t.toStdString();
        }

        // Columns: each heading fits, and the long farm name shows in full.
        QHeaderView* header = tree->header();
        const QFontMetrics fm(header->font());
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            // Each visible heading needs its text width plus 16 pixels of room.
            EXPECT_GE(header->sectionSize(c), fm.horizontalAdvance(heading) + 16) << heading.toStdString();
        }
        const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
        // The name column must fit the long file name, its small icon and the same 16-pixel
        // margin.
        EXPECT_GE(header->sectionSize(0), tree->fontMetrics().horizontalAdvance(farmName) + icon + 16)
            << "names cut off";
        dialog->reject();
    });
    EXPECT_FALSE(messages.chooseOpenFile(r).has_value());
}
