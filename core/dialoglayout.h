// The layout shared by the program's small two-box dialogs (login, password
// change): two labelled boxes, "&OK" and "&Abbrechen" at the bottom right,
// the tab order boxes then buttons, and a size fixed by the contents.
#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

void layoutTwoBoxDialog(QDialog* dialog, QLabel* const labels[2], QLineEdit* first, QLineEdit* second, QPushButton* ok,
                        QPushButton* cancel);

// A password box: shows "*" for every character typed.
void maskPasswordBox(QLineEdit* box);
