/*
 * Builds the grid of the two-box dialogs and masks password boxes. layoutTwoBoxDialog takes
 * labels, boxes and buttons already made and puts them into a new layout set on the dialog.
 */
#include "core/dialoglayout.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void layoutTwoBoxDialog(QDialog* dialog, QLabel* const labels[2], QLineEdit* first, QLineEdit* second, QPushButton* ok,
                        QPushButton* cancel)
{
    labels[0]->setBuddy(first);
    labels[1]->setBuddy(second);
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(labels[0], 0, 0);
    grid->addWidget(first, 0, 1);
    grid->addWidget(labels[1], 1, 0);
    grid->addWidget(second, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 200);
    grid->setVerticalSpacing(8);
    grid->setRowMinimumHeight(2, 40);
    // SetFixedSize gives the dialog the size its contents ask for and keeps the user from resizing
    // it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    QWidget::setTabOrder(first, second);
    QWidget::setTabOrder(second, ok);
    QWidget::setTabOrder(ok, cancel);
}

void maskPasswordBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    // The style sheet sets the character the box shows for each typed one.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}
