/*
 * Maps help commands to pages and shows those pages beside a clickable contents list. The order of
 * kPages is also the order of the list rows, so a row number indexes the table directly. A list
 * click and an outside request both end in showRequest, which brings page, list selection and
 * window title into step.
 */
#include "ui/help_viewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTextBrowser>
#include <QUrl>

namespace tumbits {
namespace {

struct PageInfo {
  HelpFile file;
  const char* hlp;
  const char* resource;
  const char* title;
};

constexpr PageInfo kPages[] = {
    {HelpFile::Kib, "KIB.HLP", ":/help/kib.html", "Tumbits at a glance"},
    {HelpFile::Controls, "CONTROLS.HLP", ":/help/controls.html", "Menus, tools and dialogs"},
    {HelpFile::Paper, "PAPER.HLP", ":/help/paper.html", "The ideas behind Tumbits"},
    {HelpFile::Contact, "CONTACT.HLP", ":/help/contact.html", "Credits and contact"},
    {HelpFile::Help, "WINHELP.HLP", ":/help/help.html", "Using help"},
};

// A file that is not in the table falls back to the first page, so the returned reference is valid
// for any value.
const PageInfo& info(HelpFile f) {
  for (const PageInfo& p : kPages)
    if (p.file == f) return p;
  return kPages[0];
}

}  // namespace

// Leaves out untouched when it returns false. Commands 710, 711, 712 and 714 ask for context 1;
// 715 asks for the contents.
bool helpRequestFor(int command, HelpRequest& out) {
  switch (command) {
    case 710:
      out = {HelpFile::Controls, 1};
      return true;
    case 711:
      out = {HelpFile::Paper, 1};
      return true;
    case 712:
      out = {HelpFile::Contact, 1};
      return true;
    case 714:
      out = {HelpFile::Kib, 1};
      return true;
    case 715:
      out = {HelpFile::Help, 0};
      return true;
    default:
      return false;
  }
}

QString helpFileName(HelpFile f) {
  return QString::fromLatin1(info(f).hlp);
}
QString helpPagePath(HelpFile f) {
  return QString::fromLatin1(info(f).resource);
}

HelpViewer::HelpViewer(QWidget* parent)
    : QDialog(parent), contents_(new QListWidget), browser_(new QTextBrowser) {
  setWindowTitle("Tumbits Help");
  auto* layout = new QHBoxLayout(this);
  for (const PageInfo& p : kPages) contents_->addItem(QString::fromLatin1(p.title));
  contents_->setMaximumWidth(220);
  layout->addWidget(contents_);
  layout->addWidget(browser_, 1);
  // The browser follows links itself without calling showRequest, so current_, the list and the
  // title keep naming the last requested page.
  browser_->setOpenLinks(true);
  browser_->setSearchPaths({":/help"});
  connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(std::size(kPages)) && kPages[row].file != current_)
      showRequest({kPages[row].file, 0});
  });
  resize(860, 620);
}

void HelpViewer::showRequest(const HelpRequest& r) {
  current_ = r.file;
  const QString path = helpPagePath(r.file);
  found_ = QFile::exists(path);
  if (!found_) {
    browser_->setHtml(QString("<h2>Help not available</h2><p>The page %1 is missing from this "
                              "build of Tumbits.</p>")
                          .arg(helpFileName(r.file)));
  } else {
    // The path begins with a colon, so the prefix makes qrc:/help/kib.html, and context 1 adds
    // #context1.
    QUrl url(QStringLiteral("qrc") + path);
    if (r.context > 0) url.setFragment(QString("context%1").arg(r.context));
    browser_->setSource(url);
    if (r.context > 0) browser_->scrollToAnchor(QString("context%1").arg(r.context));
  }
  for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
    if (kPages[i].file == r.file) {
      // Moving the row would emit currentRowChanged; blocking it keeps this update from being
      // taken for a click.
      const QSignalBlocker block(contents_);
      contents_->setCurrentRow(i);
    }
  }
  setWindowTitle(QString("Tumbits Help - %1").arg(QString::fromLatin1(info(r.file).title)));
}

QString HelpViewer::currentSource() const {
  return browser_->source().toString();
}

}  // namespace tumbits
