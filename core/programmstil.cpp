#include "core/programmstil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The standard icons without a style option depend only on the icon, the
// text direction and the icon theme; those are made once and shared (an icon
// is a shared value).
class Programmstil : public QProxyStyle {
public:
    explicit Programmstil(QStyle* grundstil) : QProxyStyle(grundstil) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (option) return QProxyStyle::standardIcon(standardIcon, option, widget);
        const QString schluessel = QString::number(int(standardIcon)) + QLatin1Char('|') +
                                   QString::number(int(QGuiApplication::layoutDirection())) + QLatin1Char('|') +
                                   QIcon::themeName();
        const auto it = icons_.constFind(schluessel);
        if (it != icons_.cend()) return *it;
        const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
        icons_.insert(schluessel, icon);
        return icon;
    }

private:
    mutable QHash<QString, QIcon> icons_;
};

}  // namespace

void programmstilEinrichten()
{
    if (dynamic_cast<Programmstil*>(QApplication::style())) return;
    // The base is a style of its own (the proxy owns it); the application's
    // current style is deleted when the new one is set.
    QStyle* grundstil = QStyleFactory::create(QApplication::style()->name());
    if (!grundstil) return;
    auto* stil = new Programmstil(grundstil);
    QApplication::setStyle(stil);
}
