// The program's style: the platform's style with its standard icons made once.
#include <QtTest>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

#include "core/programmstil.h"

class TestProgrammstil : public QObject {
    Q_OBJECT

private slots:
    void keepsTheStyleAndSharesItsIcons()
    {
        const QString name = QApplication::style()->name();
        const QIcon vorher = QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton);
        programmstilEinrichten();
        QStyle* stil = QApplication::style();
        auto* proxy = qobject_cast<QProxyStyle*>(stil);
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle()->name(), name);   // the same style underneath
        programmstilEinrichten();   // a second call keeps the style
        QCOMPARE(QApplication::style(), stil);

        // the same icon as the style gives, made once
        const QIcon a = stil->standardIcon(QStyle::SP_TitleBarCloseButton);
        const QIcon b = stil->standardIcon(QStyle::SP_TitleBarCloseButton);
        QVERIFY(!a.isNull());
        QCOMPARE(a.cacheKey(), b.cacheKey());
        QCOMPARE(a.availableSizes(), vorher.availableSizes());
        QCOMPARE(a.pixmap(16).toImage(), vorher.pixmap(16).toImage());
        QVERIFY(stil->standardIcon(QStyle::SP_TitleBarMinButton).cacheKey() != a.cacheKey());

        // a child window's system menu still carries its icons
        QMdiArea area;
        QMdiSubWindow* sub = area.addSubWindow(new QWidget);
        int mitIcon = 0;
        for (QAction* act : sub->systemMenu()->actions())
            if (!act->icon().isNull()) ++mitIcon;
        QVERIFY(mitIcon >= 4);
    }
};

QTEST_MAIN(TestProgrammstil)
#include "tst_programmstil.moc"
