// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <string>

// A label that acts as a web link: underlined, in the highlight colour, a hand pointer. A
// left click released over it emits clicked with its address, and so do Enter and Space when
// it has the keyboard, which Tab gives it; it then shows a focus frame. The underline runs
// under the words of the caption only, not under a closing full stop or blank. Assistive
// tools see a link named by its caption, with its address as description and a press action.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    LinkLabel(QWidget* parent, const char* name, const char* caption, std::string url);
    const std::string& Url() const { return url_; }
    // The underlined part of a caption: from its first to its last letter or digit.
    static QString Words(const QString& caption);
    // What a click does.
    void Activate();

  Q_SIGNALS:
    void clicked(const std::string& url);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string url_;
};
