// An editable combo box whose list is read when the user first needs it:
// when its list opens, on a key (typing completes from the list, the arrow
// keys step through it) or on the wheel. A window with many such boxes, or
// with lists of tens of thousands of entries, opens without reading them.
//
//   auto* c = new NachladeBox(parent);
//   c->listeLesen = [c] { ...fill c once... };   // called before each use; reads once itself
#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>
#include <functional>

class NachladeBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Reads the list when it is stale; the caller decides what stale is.
    std::function<void()> listeLesen;

    void showPopup() override
    {
        lesen();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        lesen();
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        lesen();
        QComboBox::wheelEvent(e);
    }

private:
    void lesen()
    {
        if (listeLesen) listeLesen();
    }
};
