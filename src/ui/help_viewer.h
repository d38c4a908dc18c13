#pragma once
// The help pages and the window that shows them. The pages are our own HTML,
// compiled into the program; a request names a help file and either a
// context number or the contents.

#include <QDialog>
#include <QString>

class QTextBrowser;
class QListWidget;

namespace tumbits {

enum class HelpFile { Kib, Controls, Paper, Contact, Help };

struct HelpRequest {
  HelpFile file;
  int context;  // 0: the contents
};

// The request of a help command (710, 711, 712, 714, 715); false for others.
bool helpRequestFor(int command, HelpRequest& out);
// "CONTROLS.HLP" and so on.
QString helpFileName(HelpFile f);
// The resource path of a file's page.
QString helpPagePath(HelpFile f);

class HelpViewer : public QDialog {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Shows the page at the context's anchor ("context1"), or its top for the
  // contents. A missing page shows a short notice instead of failing.
  void showRequest(const HelpRequest& r);
  HelpFile currentFile() const { return current_; }
  QString currentSource() const;
  bool pageFound() const { return found_; }

 private:
  QListWidget* contents_;
  QTextBrowser* browser_;
  HelpFile current_ = HelpFile::Kib;
  bool found_ = false;
};

}  // namespace tumbits
