/*
 * A two-page dialog over a price-change model built on the composition window's model. The first
 * page picks new prices, either from a price book file or as a percentage on checked categories
 * and ingredients, and previews them; 적용 changes the prices and re-solves groups, then switches to
 * the second page, which lists the re-solved groups with print, Excel export, save and cancel.
 * Preview and apply first copy the widgets into the model with readInputs, then call the model's
 * matching command and redraw from its tables. The lists are filled in the order of
 * model.categories and model.farm, which readInputs relies on when indexing the choice vectors.
 */
#include "ui/ingredients/price_change_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/numbers.h"
#include "ui/reports/reprice_report_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

// Read-only tables that select whole rows, with no row numbers.
QTableWidget* makeTable(const char* name, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setFont(screenFont());
    t->horizontalHeader()->setFont(screenFont());
    return t;
}

// clear removes both the items and the header labels, so each fill rebuilds the table from the
// SummaryTable alone.
void fill(QTableWidget* t, const SummaryTable& table) {
    t->clear();
    t->setColumnCount(static_cast<int>(table.headers.size()));
    t->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers;
    for (const std::string& h : table.headers) headers << q(h);
    t->setHorizontalHeaderLabels(headers);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(q(table.rows[r][c].text));
            // Alignment is chosen per column from table.numeric: figures right, text left.
            item->setTextAlignment(table.numeric[c] ? (Qt::AlignRight | Qt::AlignVCenter)
                                                    : (Qt::AlignLeft | Qt::AlignVCenter));
            // With totalsRow set, the last row is bolded: r + 1 == size picks row 4 of 5.
            if (table.totalsRow && r + 1 == table.rows.size()) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            t->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    t->resizeColumnsToContents();
    // After fitting to content each column gets 12 pixels more, so a 60-pixel column becomes 72.
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, t->columnWidth(c) + 12);
    // A last column of names takes the room left; figures keep their width.
    t->horizontalHeader()->setStretchLastSection(!table.numeric.empty() && !table.numeric.back());
}

QListWidget* checkList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(screenFont());
    return l;
}

}  // namespace

frm_단가_일괄_변경::frm_단가_일괄_변경(frm_Main& main, CompositionWindowModel& composition, QWidget* parent)
    : QDialog(parent), model(composition, main.messages()), main_(main) {
    setObjectName(QStringLiteral("frm_단가_일괄_변경"));
    setWindowTitle(QString::fromUtf8(kPriceChangeCaption));
    setFont(screenFont());
    resize(980, 640);
    // Page 0 is the change, page 1 the re-solve result; showResult and reject rely on index 1.
    pages = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(pages);

    // ---- The change ----
    auto* change = new QWidget(pages);
    auto* layout = new QVBoxLayout(change);
    auto* choice = new QGroupBox(QStringLiteral("바꿀 단가"), change);
    auto* grid = new QGridLayout(choice);
    opt단가표 = new QRadioButton(QStringLiteral("단가표(엑셀)"), choice);
    opt단가표->setObjectName(QStringLiteral("opt단가표"));
    txt단가표 = new QLineEdit(choice);
    txt단가표->setObjectName(QStringLiteral("txt단가표"));
    txt단가표->setPlaceholderText(QStringLiteral("\"원료명\"과 \"단가\" 제목 아래에 원료마다 한 행"));
    cmd찾아보기 = button("찾아보기...", "cmd찾아보기", choice);
    opt비율 = new QRadioButton(QStringLiteral("비율(%)"), choice);
    opt비율->setObjectName(QStringLiteral("opt비율"));
    txt비율 = new QLineEdit(choice);
    txt비율->setObjectName(QStringLiteral("txt비율"));
    txt비율->setPlaceholderText(QStringLiteral("예: 15 또는 -5"));
    lst원료구분 = checkList("lst원료구분", choice);
    lst원료 = checkList("lst원료", choice);
    grid->addWidget(opt단가표, 0, 0);
    grid->addWidget(txt단가표, 0, 1, 1, 2);
    grid->addWidget(cmd찾아보기, 0, 3);
    grid->addWidget(opt비율, 1, 0);
    grid->addWidget(txt비율, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("원료구분"), choice), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("원료"), choice), 2, 2);
    grid->addWidget(lst원료구분, 3, 1);
    grid->addWidget(lst원료, 3, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    lst원료구분->setMaximumHeight(130);
    lst원료->setMaximumHeight(130);
    layout->addWidget(choice);
    cmd미리보기 = button("미리 보기", "cmd미리보기", change);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(cmd미리보기);
    previewRow->addStretch(1);
    layout->addLayout(previewRow);
    tbl단가 = makeTable("tbl단가", change);
    layout->addWidget(tbl단가, 1);
    lbl없는원료 = new QLabel(change);
    lbl없는원료->setObjectName(QStringLiteral("lbl없는원료"));
    lbl없는원료->setWordWrap(true);
    layout->addWidget(lbl없는원료);
    auto* changeButtons = new QHBoxLayout;
    changeButtons->addWidget(
        new QLabel(QStringLiteral("적용하면 단가를 바꾸고 저장된 배합비가 있는 축군을 모두 다시 "
                                  "계산합니다."),
                   change),
        1);
    cmd적용 = button("적용", "cmd적용", change);
    cmd닫기 = button("닫기", "cmd닫기", change);
    changeButtons->addWidget(cmd적용);
    changeButtons->addWidget(cmd닫기);
    layout->addLayout(changeButtons);
    pages->addWidget(change);

    // ---- The re-solve table ----
    auto* result = new QWidget(pages);
    auto* resultLayout = new QVBoxLayout(result);
    lbl결과 = new QLabel(result);
    lbl결과->setObjectName(QStringLiteral("lbl결과"));
    lbl결과->setWordWrap(true);
    resultLayout->addWidget(lbl결과);
    tbl축군 = makeTable("tbl축군", result);
    resultLayout->addWidget(tbl축군, 1);
    auto* resultButtons = new QHBoxLayout;
    cmd인쇄 = button("인쇄...", "cmd인쇄", result);
    cmd엑셀저장 = button("엑셀저장", "cmd엑셀저장", result);
    cmd저장 = button("저장", "cmd저장", result);
    cmd취소 = button("취소", "cmd취소", result);
    resultButtons->addWidget(cmd인쇄);
    resultButtons->addWidget(cmd엑셀저장);
    resultButtons->addStretch(1);
    resultButtons->addWidget(cmd저장);
    resultButtons->addWidget(cmd취소);
    resultLayout->addLayout(resultButtons);
    pages->addWidget(result);

    // ---- The lists ----
    model.open();
    for (const std::string& c : model.categories) {
        auto* item = new QListWidgetItem(q(c), lst원료구분);
        item->setCheckState(Qt::Unchecked);
    }
    for (const FarmPrice& f : model.farm) {
        // Each ingredient line shows its category and price, or "단가 없음" when the price is zero.
        auto* item =
            new QListWidgetItem(q(f.name + "  (" + f.category + ", " +
                                  (f.price == 0 ? std::string("단가 없음") : numberText(f.price)) + ")"),
                                lst원료);
        item->setCheckState(Qt::Unchecked);
    }
    // The price book option is the starting choice.
    opt단가표->setChecked(true);
    fill(tbl단가, model.priceTable);

    auto changed = [this] { model.inputsChanged(); };
    // textEdited fires only on user typing, not on setText, so the text set by 찾아보기 does not
    // trigger this handler.
    QObject::connect(txt단가표, &QLineEdit::textEdited, this, [this] {
        opt단가표->setChecked(true);
        model.inputsChanged();
    });
    QObject::connect(txt비율, &QLineEdit::textEdited, this, [this] {
        opt비율->setChecked(true);
        model.inputsChanged();
    });
    QObject::connect(opt단가표, &QRadioButton::toggled, this, changed);
    for (QListWidget* l : {lst원료구분, lst원료})
        QObject::connect(l, &QListWidget::itemChanged, this, [this] {
            opt비율->setChecked(true);
            model.inputsChanged();
        });
    QObject::connect(cmd찾아보기, &QPushButton::clicked, this, [this] {
        model.cmd찾아보기_Click();
        txt단가표->setText(q(model.bookPath));
        // After browsing the path is always shown, but the price book option is selected only if
        // the model chose to use the book.
        if (model.useBook) opt단가표->setChecked(true);
    });
    QObject::connect(cmd미리보기, &QPushButton::clicked, this, [this] { cmd미리보기_Click(); });
    QObject::connect(cmd적용, &QPushButton::clicked, this, [this] { cmd적용_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(cmd저장, &QPushButton::clicked, this, [this] { cmd저장_Click(); });
    QObject::connect(cmd취소, &QPushButton::clicked, this, [this] { cmd취소_Click(); });
    QObject::connect(cmd인쇄, &QPushButton::clicked, this, [this] { cmd인쇄_Click(); });
    QObject::connect(cmd엑셀저장, &QPushButton::clicked, this, [this] { cmd엑셀저장_Click(); });
}

void frm_단가_일괄_변경::readInputs() {
    model.useBook = opt단가표->isChecked();
    model.bookPath = txt단가표->text().toStdString();
    model.percentText = txt비율->text().toStdString();
    // Row i of each list is element i of model.categories or model.farm, as filled in the
    // constructor.
    for (int i = 0; i < lst원료구분->count(); ++i)
        model.categoryChosen[static_cast<size_t>(i)] = lst원료구분->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < lst원료->count(); ++i)
        model.ingredientChosen[static_cast<size_t>(i)] = lst원료->item(i)->checkState() == Qt::Checked;
}

void frm_단가_일괄_변경::showPreview() {
    fill(tbl단가, model.priceTable);
    std::string unknown;
    // Unknown names are joined with ", ", for example "a, b".
    for (const std::string& n : model.change.unknown) unknown += (unknown.empty() ? "" : ", ") + n;
    lbl없는원료->setText(unknown.empty() ? QString()
                                         : q("농장에 없는 원료(적용할 때 건너뜁니다): " + unknown));
}

void frm_단가_일괄_변경::showResult() {
    fill(tbl축군, model.groupTable);
    const auto& groups = model.groups();
    int infeasible = 0;
    // Infeasible groups are counted so the message can say how many keep their stored ration.
    for (const GroupResolve& g : groups) infeasible += g.status == ResolveStatus::Infeasible ? 1 : 0;
    std::string text = "단가 " + std::to_string(model.change.lines.size()) + "개를 바꾸고 축군 " +
                       std::to_string(groups.size()) + "개를 다시 계산하였습니다(" + model.source() + ").";
    if (infeasible > 0)
        text += " 허용범위를 넘는 축군 " + std::to_string(infeasible) + "개는 저장된 배합비를 그대로 둡니다.";
    text +=
        "\n저장하면 바뀐 단가와 다시 계산한 축군을 원료 등록 창의 다른 변경 내용과 함께 한꺼번에 저장합니다. "
        "취소하면 축군은 그대로 두고 바뀐 단가만 원료 등록 창에 남습니다.";
    lbl결과->setText(q(text));
    // The result page is shown only after a successful apply.
    pages->setCurrentIndex(1);
    cmd저장->setFocus();
}

void frm_단가_일괄_변경::cmd미리보기_Click() {
    readInputs();
    model.cmd미리보기_Click();
    showPreview();
}

void frm_단가_일괄_변경::cmd적용_Click() {
    readInputs();
    const bool applied = model.cmd적용_Click();
    // The preview is redrawn even when applying fails, so the table and unknown list show what was
    // tried.
    showPreview();
    if (applied) showResult();
}

void frm_단가_일괄_변경::cmd저장_Click() {
    // The dialog stays open when saving fails.
    if (model.cmd저장_Click()) accept();
}

void frm_단가_일괄_변경::cmd취소_Click() {
    // Cancelling still accepts: the changed prices stay in the composition window, only the groups
    // are left as they were.
    model.cmd취소_Click();
    accept();
}

void frm_단가_일괄_변경::cmd인쇄_Click() {
    frm_단가변경_인쇄 report(main_, this, model.source(), model.priceTable, model.groupTable);
    report.exec();
}

void frm_단가_일괄_변경::cmd엑셀저장_Click() { model.cmd엑셀저장_Click(); }

// Esc and 닫기 both come here; the model may refuse the close, and on the result page the dialog
// ends as accepted instead of rejected.
void frm_단가_일괄_변경::reject() {
    if (!model.queryClose()) return;
    if (pages->currentIndex() == 1)
        accept();  // saved or cancelled: the composition window has the prices
    else
        QDialog::reject();
}

}  // namespace ruvanta::ui
