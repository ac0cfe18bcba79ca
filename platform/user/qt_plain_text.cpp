#include "user/qt_plain_text.h"

#include <QTextDocument>

QString PlainWindowTitle(const std::string& text) {
    QString title = QString::fromStdString(text);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title;
}

QString PlainToolTip(const std::string& text) {
    QString tip = QString::fromStdString(text); // not const: returned by move
    // Only a tip that Qt would take for markup changes: the others keep Qt's plain tip
    // (its size and wrapping).
    if (!Qt::mightBeRichText(tip)) return tip;
    return Qt::convertFromPlainText(tip, Qt::WhiteSpacePre);
}
