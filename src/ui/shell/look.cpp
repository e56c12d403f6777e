/*
 * Sets up the program's fonts: kFontFace is made to resolve to installed Korean faces, and the
 * screen and print fonts are that face at kScreenFontPt and kPrintFontPt.
 */
#include "ui/shell/look.h"

#include <QFontDatabase>

namespace ruvanta::ui {

void installFontSubstitution() {
    // Prefer NanumGothic; fall back to any installed Nanum face with Hangul.
    QStringList candidates{QString::fromUtf8(kKoreanFace), QStringLiteral("NanumBarunGothic"),
                           QStringLiteral("NanumSquare"), QStringLiteral("Noto Sans CJK KR")};
    const QStringList installed = QFontDatabase::families();
    QStringList present;
    // Keeps installed candidates in list order, so the first is preferred.
    for (const QString& c : candidates)
        if (installed.contains(c)) present << c;
    // With none installed, the first candidate is still given, so the substitution list is never
    // empty.
    if (present.isEmpty()) present << QString::fromUtf8(kKoreanFace);
    QFont::insertSubstitutions(QString::fromUtf8(kFontFace), present);
}

QFont screenFont() {
    QFont f(QString::fromUtf8(kFontFace));
    f.setPointSize(kScreenFontPt);
    return f;
}

QFont printFont() {
    QFont f(QString::fromUtf8(kFontFace));
    f.setPointSize(kPrintFontPt);
    return f;
}

}  // namespace ruvanta::ui
