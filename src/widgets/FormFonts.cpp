/*
 * Registers fallback font families once per process, and separately walks a widget tree turning
 * negative FontHeight properties into pixel sizes.
 */
#include "FormFonts.h"

#include <QFont>
#include <QWidget>

void InstallFontSubstitutes()
{
    static const bool Installed = [] {
        // Fixed width first: the memos and the grid line digits up in columns.
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)Installed;
}

void ApplyFontHeights(QWidget* Root)
{
    QList<QWidget*> Widgets = Root->findChildren<QWidget*>();
    // findChildren leaves out Root itself, so it is added by hand.
    Widgets.prepend(Root);
    for (QWidget* W : Widgets) {
        const QVariant Height = W->property("FontHeight");
        // setPixelSize needs a value above zero: -13 becomes 13, while 0 or 13 is skipped.
        if (!Height.isValid() || Height.toInt() >= 0)
            continue;
        QFont Font = W->font();
        Font.setPixelSize(-Height.toInt());
        W->setFont(Font);
    }
}
