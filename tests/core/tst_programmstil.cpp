// The program's style: the platform's style with its standard icons made
// once, and the one rule for Enter in a dialog.
#include <QtTest>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

#include "core/programmstil.h"
#include "tests/support/eingabe.h"

namespace {

// A dialog with one box and three buttons A, B, C; every press recorded.
struct Dialog {
    QDialog d;
    QLineEdit* box = new QLineEdit(&d);
    QPushButton *a = new QPushButton(QStringLiteral("A"), &d), *b = new QPushButton(QStringLiteral("B"), &d),
                *c = new QPushButton(QStringLiteral("C"), &d);
    QStringList gedrueckt;
    Dialog()
    {
        auto* l = new QHBoxLayout(&d);
        l->addWidget(box);
        for (QPushButton* k : {a, b, c}) {
            l->addWidget(k);
            QObject::connect(k, &QPushButton::clicked, &d, [this, k] { gedrueckt << k->text(); });
        }
        d.show();
        qortest::fokus(box);
    }
    // Enter in the box; the button it pressed, or "" for none.
    QString enterImFeld()
    {
        gedrueckt.clear();
        QTest::mouseClick(box, Qt::LeftButton);
        if (QApplication::focusWidget() != box) box->setFocus(Qt::MouseFocusReason);
        qortest::enter(box);
        return gedrueckt.join(QLatin1Char(','));
    }
};

}  // namespace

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

    // Enter in a box presses the dialog's named default or nothing: never its
    // first button, nor the button clicked last. A button that has the
    // focus takes Enter itself, unless it is one that never does.
    void enterDruecktDenStandardOderNichts()
    {
        programmstilEinrichten();
        for (const bool benannt : {false, true}) {
            Dialog f;
            if (benannt) f.c->setDefault(true);
            const QString standard = benannt ? QStringLiteral("C") : QString();
            for (QPushButton* k : {f.a, f.b, f.c}) QVERIFY(!k->autoDefault());
            QCOMPARE(f.enterImFeld(), standard);
            // A click on B moves the focus there; back in the box B is no default.
            f.gedrueckt.clear();
            QTest::mouseClick(f.b, Qt::LeftButton);
            QCOMPARE(f.gedrueckt, QStringList{QStringLiteral("B")});
            QCOMPARE(f.enterImFeld(), standard);
            // Tab to a button, Enter: that button; back in the box: the default again.
            f.gedrueckt.clear();
            f.a->setFocus(Qt::TabFocusReason);
            qortest::enter(f.a);
            QCOMPARE(f.gedrueckt, QStringList{QStringLiteral("A")});
            f.box->setFocus(Qt::TabFocusReason);
            QVERIFY(!f.a->isDefault());
            QCOMPARE(f.c->isDefault(), benannt);
            QCOMPARE(f.enterImFeld(), standard);
            // A button that never takes Enter: with its focus, Enter is the
            // dialog's as in the box; Space presses it.
            KnopfOhneEnter(f.b);
            f.gedrueckt.clear();
            f.b->setFocus(Qt::TabFocusReason);
            QVERIFY(!f.b->isDefault());
            qortest::enter(f.b);
            QCOMPARE(f.gedrueckt.join(QLatin1Char(',')), standard);
            f.gedrueckt.clear();
            QTest::keyClick(f.b, Qt::Key_Space);
            QCOMPARE(f.gedrueckt, QStringList{QStringLiteral("B")});
        }
    }
};

QTEST_MAIN(TestProgrammstil)
#include "tst_programmstil.moc"
