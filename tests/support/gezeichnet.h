// What a widget draws as text, as the user sees it: every text its style
// draws (header captions, label texts) with the rectangle it is drawn into
// and the font of the painter at that moment (bold for a highlighted header
// section).
//
//   qortest::GezeichneteTexte t(view->horizontalHeader());
//   t.zeichnen();                         // paints the widget once
//   for (const auto& g : t.texte) ...     // text, rect, font, flags
//
// kopfLuecken(view) selects the first row of a table view and returns the
// header captions that are not drawn whole inside their section.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTableView>

namespace qortest {

class GezeichneteTexte : public QProxyStyle {
public:
    struct Text {
        QString text;
        QRect rect;
        QFont font;
        int flags = 0;
    };

    explicit GezeichneteTexte(QWidget* widget)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), widget_(widget)
    {
        setParent(widget);
        widget->setStyle(this);
    }
    ~GezeichneteTexte() override
    {
        if (widget_ && widget_->style() == this) widget_->setStyle(nullptr);
    }

    // Paints the widget as it stands (its own size) and records its texts.
    void zeichnen()
    {
        texte.clear();
        widget_->grab();
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        texte.append({text, rect, painter->font(), flags});
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }

    mutable QList<Text> texte;

private:
    QPointer<QWidget> widget_;
};

// The captions of the view's visible header sections that are not drawn
// whole while the view's first row is selected, in the bold face where the
// header highlights sections ("caption: needs n px of m").
inline QStringList kopfLuecken(QTableView* view)
{
    QHeaderView* kopf = view->horizontalHeader();
    QAbstractItemModel* m = view->model();
    if (!m || m->rowCount() == 0) return {QStringLiteral("(keine Zeile zum Markieren)")};
    const QItemSelection vorher = view->selectionModel()->selection();
    view->selectionModel()->select(m->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList luecken;
    GezeichneteTexte t(kopf);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (kopf->isSectionHidden(c) || kopf->sectionSize(c) <= 1) continue;   // a closed column
        const QString caption = m->headerData(c, Qt::Horizontal).toString();
        if (caption.isEmpty()) continue;
        // The section scrolled into view, as the user sees it there.
        view->scrollTo(m->index(0, c));
        t.zeichnen();
        bool ganz = false;
        QString gezeigt;
        for (const auto& g : std::as_const(t.texte)) {
            if (g.text.trimmed().isEmpty()) continue;
            if (kopf->logicalIndexAt(g.rect.center().x()) != c) continue;   // another section's text
            const int breite = QFontMetrics(g.font).horizontalAdvance(g.text);
            gezeigt = QStringLiteral("'%1' %2 %3 px in %4")
                          .arg(g.text, g.font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                               QString::number(breite), QString::number(g.rect.width()));
            // A header that highlights sections draws the captions bold while the row is selected.
            ganz = g.text == caption && breite <= g.rect.width() && (g.font.bold() || !kopf->highlightSections());
        }
        if (!ganz) luecken << caption + QStringLiteral(": ") + (gezeigt.isEmpty() ? QStringLiteral("not drawn") : gezeigt);
    }
    // QOR_KOPF_PNG names a folder for a picture of the window with the row selected.
    const QString ordner = qEnvironmentVariable("QOR_KOPF_PNG");
    if (!ordner.isEmpty()) {
        view->scrollTo(m->index(0, 0));
        QString name = view->window()->windowTitle() + QLatin1Char('-') + view->objectName();
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9äöüÄÖÜß-]")), QStringLiteral("_"));
        view->window()->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
    }
    view->selectionModel()->select(vorher, QItemSelectionModel::ClearAndSelect);
    return luecken;
}

}  // namespace qortest
