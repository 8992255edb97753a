#pragma once

#include <QWidget>

class PictureBox;
class QPushButton;
class RichTextBox;

// A viewer window: one found file, as text in RichTextBox1 or as a picture
// in Picture1, which lie on the same rectangle. Three small toggle boxes in
// its corner keep it on top, fix the wrap margin and switch to a
// fixed-width font. Esc closes it; a file dropped on the text replaces
// what it shows. Each window lives on its own, modeless and without owner,
// until it is closed.
class frmView : public QWidget {
    Q_OBJECT
public:
    frmView();

    QPushButton *Check1 = nullptr;
    QPushButton *Check2 = nullptr;
    QPushButton *Check3 = nullptr;
    RichTextBox *RichTextBox1 = nullptr;
    PictureBox *Picture1 = nullptr;

    // Shows the file at `path` in the window, and the window: a picture in
    // Picture1 when its name ends like one, its text otherwise (see
    // ViewerLoading.cpp).
    void viewFile(const QString &path);

public slots:
    void Form_Resize();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void RichTextBox1_OLEDragDrop(const QStringList &files);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_KeyUp(int KeyCode);
    QPushButton *createToggleBox(const QString &name, int left, int width, const QString &tooltip);

    bool frameTakenIntoAccount_ = false;
};
