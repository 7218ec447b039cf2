#include "feedback/wahlansicht.h"

namespace rueckmeldung {

// The expand box lies in the indentation step just left of the node.
bool Auftragsbaumansicht::aufSchalter(const QPoint& p, const QModelIndex& index) const
{
    if (!model()->hasChildren(index)) return false;
    const QRect knoten = visualRect(index);
    return isRightToLeft() ? p.x() > knoten.right() : p.x() < knoten.left();
}

void Auftragsbaumansicht::doppelklick(const QModelIndex& index)
{
    if (index.isValid() && model()->hasChildren(index)) setExpanded(index, !isExpanded(index));
}

}  // namespace rueckmeldung
