// The one path by which the library's readers, codecs and loaders tell of a file they refuse, a
// picture they cannot read or write, or a download that failed. Every diagnostic is a record: the
// file it concerns, where in that file (a record, a byte offset, a line, a layer; none for the file
// as a whole) and the text, worded as the library always worded it.
//
// Two levels. A Message is what the user has always been shown (a message box); a Reason is why a
// reader gave up where nothing was shown, for the host's log. The host sets the sink; the default
// hands a Message to the Interaction service (the host's message box, OK only) with the context on
// a line of its own, and writes a Reason to Qt's warning log. Fuzz targets and batch tools set a
// silent one. Texts are UTF-8.
//
// Readers name the file they read with a DiagnosticScope for the length of the read and move its
// position as they go; a diagnostic raised inside (at any depth) takes the innermost scope's file and
// position unless it names its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class DiagnosticLevel {
    Message,  // shown to the user
    Reason,   // logged only
};

// Where in a file a diagnostic points; None: the file as a whole.
enum class DiagnosticUnit { None, Record, Offset, Line, Layer, Element };

struct Diagnostic {
    DiagnosticLevel level = DiagnosticLevel::Message;
    std::string file;                      // the file read or written; empty: none (a picture in memory)
    DiagnosticUnit unit = DiagnosticUnit::None;
    std::int64_t position = -1;            // the record, offset, line, layer or element (with unit)
    std::string text;                      // the message itself, exactly as the library words it

    // "file, record 12", "offset 4096" (no file known), "" (nothing known).
    std::string Context() const;
    // The text, then the context in parentheses on a line of its own (as the default sink shows it).
    std::string Line() const;
};

using DiagnosticSink = std::function<void(const Diagnostic& diagnostic)>;

// Installs sink (an empty one restores the default) and returns the one it replaces.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

// Hands a message to the sink with the innermost scope's file and position.
void ShowDiagnostic(const std::string& text);
// Hands a reason to the sink with the innermost scope's file and position.
void LogDiagnosticReason(const std::string& text);
// Hands a message about file (empty: the innermost scope's) at the given position (a negative one: the
// file as a whole, or the scope's position) to the sink.
void ShowDiagnosticAt(const std::string& file, DiagnosticUnit unit, std::int64_t position, const std::string& text,
                      DiagnosticLevel level = DiagnosticLevel::Message);
// Hands a record to the sink; an empty file, or a unit of None, is taken from the innermost scope.
void ReportDiagnostic(Diagnostic diagnostic);

// Names the file read for diagnostics raised while it lives. Scopes nest (the innermost wins); a
// scope with an empty file keeps the file of the one around it and gives only a position.
class DiagnosticScope {
public:
    explicit DiagnosticScope(std::string file);
    ~DiagnosticScope();
    DiagnosticScope(const DiagnosticScope&) = delete;
    DiagnosticScope& operator=(const DiagnosticScope&) = delete;

    // Moves the position diagnostics point at.
    void At(DiagnosticUnit unit, std::int64_t position);
    void Record(std::int64_t record) { At(DiagnosticUnit::Record, record); }
    void Offset(std::int64_t offset) { At(DiagnosticUnit::Offset, offset); }
    void Line(std::int64_t line) { At(DiagnosticUnit::Line, line); }
    // Back to the file as a whole.
    void Clear() { At(DiagnosticUnit::None, -1); }

private:
    friend void ReportDiagnostic(Diagnostic diagnostic);
    std::string file_;
    DiagnosticUnit unit_ = DiagnosticUnit::None;
    std::int64_t position_ = -1;
    DiagnosticScope* outer_ = nullptr;
};
