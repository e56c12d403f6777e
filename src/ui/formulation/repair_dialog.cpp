/*
 * Shows a repair plan from a RepairView and returns the user's choice as the dialog result. A
 * table of requirement limit changes comes first. The ingredient limit table and its label follow,
 * shown only when the view has ingredient lines. Then come the cost after the repair and a note on
 * applying it. "조정안 적용" accepts the dialog and "닫기" rejects it. The caller acts on the result;
 * this dialog writes nothing itself.
 */
#include "ui/formulation/repair_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString withUnit(const std::string& figure, const std::string& unit) {
    // With an empty unit the figure stands alone, with no trailing space.
    return unit.empty() ? q(figure) : q(figure + " " + unit);
}

// A read-only table of the given rows, as tall as its rows (up to a screenful).
QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers,
                    const std::vector<QStringList>& rows) {
    // The table size is fixed by the rows and headers. A row with fewer strings than headers gets
    // empty cells, because QStringList::value returns an empty string past the end.
    auto* t = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    // The tables take no focus or selection, so Tab moves only between the two buttons.
    t->setFocusPolicy(Qt::NoFocus);
    t->setFont(screenFont());
    t->horizontalHeader()->setFont(screenFont());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(headers.size()); ++c) {
            auto* item = new QTableWidgetItem(rows[static_cast<size_t>(r)].value(c));
            // Names and sides on the left, figures on the right.
            item->setTextAlignment(c < 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                         : (Qt::AlignRight | Qt::AlignVCenter));
            t->setItem(r, c, item);
        }
    t->resizeColumnsToContents();
    // Adds 16 px of padding to each column width fitted to its contents.
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, t->columnWidth(c) + 16);
    t->horizontalHeader()->setStretchLastSection(true);
    // The height is capped at 12 rows; more rows scroll. With 20 rows, the height is the header
    // plus 12 row heights, both frames and 2 px.
    const int shown = std::min(static_cast<int>(rows.size()), 12);
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() +
                      shown * t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth() + 2);
    // The minimum width is the sum of the column widths plus the frames, so every column fits
    // without a horizontal scroll bar.
    int width = 2 * t->frameWidth() + 2;
    for (int c = 0; c < t->columnCount(); ++c) width += t->columnWidth(c);
    t->setMinimumWidth(width);
    return t;
}

}  // namespace

RepairPlanDialog::RepairPlanDialog(const RepairView& view, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RepairPlanDialog"));
    setWindowTitle(QStringLiteral("조정안"));
    setFont(screenFont());
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);

    lbl안내 = new QLabel(QStringLiteral("<b>지금의 제한으로는 배합비를 구할 수 없습니다.</b><br>"
                                        "아래 제한을 이렇게 바꾸면 배합비를 구할 수 있습니다."),
                         this);
    lbl안내->setObjectName(QStringLiteral("lbl안내"));
    layout->addWidget(lbl안내);

    std::vector<QStringList> rows;
    for (const RepairLine& l : view.requirements)
        rows.push_back({q(l.item), q(l.side), q(l.fromPct), q(l.toPct), withUnit(l.from, l.unit),
                        withUnit(l.to, l.unit)});
    tbl요구항목 = table(this, "tbl요구항목",
                        {QStringLiteral("요구항목"), QStringLiteral("구분"), QStringLiteral("현재(%)"),
                         QStringLiteral("조정(%)"), QStringLiteral("현재"), QStringLiteral("조정")},
                        rows);
    // With no requirement lines the table is hidden but still added to the layout.
    tbl요구항목->setVisible(!view.requirements.empty());
    layout->addWidget(tbl요구항목);

    lbl원료 = new QLabel(
        QStringLiteral("요구량 제한만으로는 배합비를 구할 수 없어 원료 배합량의 제한도 바꿉니다."), this);
    lbl원료->setObjectName(QStringLiteral("lbl원료"));
    std::vector<QStringList> ingredientRows;
    for (const RepairLine& l : view.ingredients)
        ingredientRows.push_back({q(l.item), q(l.side), q(l.from), q(l.to)});
    tbl원료 = table(this, "tbl원료",
                    {QStringLiteral("원료명"), QStringLiteral("구분"), QStringLiteral("현재(kg)"),
                     QStringLiteral("조정(kg)")},
                    ingredientRows);
    // The label and the ingredient table are hidden together when the plan leaves the ingredient
    // limits unchanged.
    lbl원료->setVisible(!view.ingredients.empty());
    tbl원료->setVisible(!view.ingredients.empty());
    layout->addWidget(lbl원료);
    layout->addWidget(tbl원료);

    // The cost string from the view is shown as given, in 원 per head per day.
    lbl배합비용 = new QLabel(QStringLiteral("조정 후 배합비용: %1 원/두/일").arg(q(view.cost)), this);
    lbl배합비용->setObjectName(QStringLiteral("lbl배합비용"));
    QFont bold = screenFont();
    bold.setBold(true);
    lbl배합비용->setFont(bold);
    layout->addWidget(lbl배합비용);

    auto* note = new QLabel(
        QStringLiteral("<b>조정안 적용</b>을 누르면 표의 제한이 바뀝니다. 이어서 배합비 계산(F5)을 "
                       "하십시오.<br>저장하기 전에는 농장 자료파일이 바뀌지 않습니다."),
        this);
    note->setObjectName(QStringLiteral("lbl적용_안내"));
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmd적용 = new QPushButton(QStringLiteral("조정안 적용"), this);
    cmd적용->setObjectName(QStringLiteral("cmd적용"));
    // Enter applies the plan. 닫기 has autoDefault off, so it does not take the default role when it
    // gets focus.
    cmd적용->setDefault(true);
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    cmd닫기->setAutoDefault(false);
    buttons->addWidget(cmd적용);
    buttons->addWidget(cmd닫기);
    layout->addLayout(buttons);
    // Accept and reject only set the dialog result; the caller applies the plan.
    QObject::connect(cmd적용, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cmd닫기, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(cmd적용, cmd닫기);
    cmd적용->setFocus();
    // The dialog is fixed at its layout's size hint, which is worked out with the hidden widgets
    // left out.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ruvanta::ui
