#pragma once

#include "platform/forms/Interaction.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// The checks the monkey makes on what the program wrote: every project database it saved passes
// SQLite's integrity check, every XML document it wrote passes xmllint's DTD validation, and at the end
// every data page's Setting loads the site's boreholes without an error or a message.
namespace monkey {

// "ok", or what PRAGMA integrity_check found wrong (or why the file could not be read).
QString IntegrityOf(const QString& database);
// Empty when `xmllint --noout --valid` accepts the file; its complaints otherwise.
QString XmlProblemsOf(const QString& document);

// The rows of every project database below a folder, by database path, each row as
// "TABLE|value|value..." with how many times it occurs.
using SavedRows = QHash<QString, QMap<QString, int>>;
SavedRows RowsOf(const QString& folder);
// The rows `before` held that `after` no longer holds (a database gone, a row lost or changed).
QStringList RowsLost(const SavedRows& before, const SavedRows& after);

// Watches the files below a folder: after a change it checks each database and XML document that
// changed. Databases are told apart by their first bytes, whatever their names; XML documents are the
// .xml files that begin as XML.
class ProjectWatch {
public:
    explicit ProjectWatch(QString folder);
    // The problems of the files changed since the last call (empty when all are sound).
    QStringList CheckChanged();
    // The problems of every database and XML document below the folder.
    QStringList CheckAll();
    // How many saves (changed files) were checked.
    int Checked() const { return checked_; }

private:
    QStringList Check(bool onlyChanged);
    QString folder_;
    QHash<QString, QPair<QDateTime, qint64>> seen_;
    int checked_ = 0;
};

// Answers whatever a load asks without a window, and keeps each question: a page that loads cleanly
// asks nothing. An open dialog is answered with `open`.
class RecordingInteraction : public forms::QtInteraction {
public:
    RecordingInteraction(QString open, QStringList& asked);
    int MsgBox(const QString& prompt, int style, const QString&) override;
    QString InputBox(const QString& prompt, const QString&, const QString&) override;
    forms::FileDialogResult ShowOpen(const forms::FileDialogRequest&) override;
    forms::FileDialogResult ShowSave(const forms::FileDialogRequest&) override { return {}; }
    std::optional<QColor> ShowColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> ShowFont(const QFont&) override { return std::nullopt; }

private:
    QString open_;
    QStringList& asked_;
};

// Opens the project database as the user does (파일 → 열기) and runs every registered data page's
// Setting for each of its boreholes. Gives the messages shown and errors met, one a line.
QStringList LoadEveryPage(const QString& database);

}  // namespace monkey
