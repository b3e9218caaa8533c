/*
 * Carries diagnostics from the code that raises them to one process-wide sink, or to a default
 * when the sink is empty. The Show and Log functions build a record and pass it to
 * ReportDiagnostic, which fills in a missing file and position from the calling thread's chain of
 * scopes. The scopes form a linked list through outer_, headed by innermost, and live on the stack
 * of the reader that opens them.
 */
#include "maplib/codecs/Diagnostics.h"

#include "platform/forms/Interaction.h"

#include <QtGlobal>

#include <utility>

namespace {

// A local static, so it exists even when a diagnostic is raised while other globals are still
// being constructed.
DiagnosticSink& Sink()
{
    static DiagnosticSink sink;
    return sink;
}

// The innermost scope of this thread.
thread_local DiagnosticScope* innermost = nullptr;

const char* UnitName(DiagnosticUnit unit)
{
    switch (unit) {
    case DiagnosticUnit::Record:
        return "record";
    case DiagnosticUnit::Offset:
        return "offset";
    case DiagnosticUnit::Line:
        return "line";
    case DiagnosticUnit::Layer:
        return "layer";
    case DiagnosticUnit::Element:
        return "element";
    case DiagnosticUnit::None:
        break;
    }
    return "";
}

void ShowByDefault(const Diagnostic& diagnostic)
{
    if (diagnostic.level == DiagnosticLevel::Reason) {
        qWarning("%s", diagnostic.Line().c_str());
        return;
    }
    forms::MsgBox(QString::fromStdString(diagnostic.Line()), forms::vbOKOnly);
}

}  // namespace

std::string Diagnostic::Context() const
{
    std::string context;
    // A text that already names the file (an open failure) does not get it twice.
    if (!file.empty() && text.find(file) == std::string::npos)
        context = file;
    // A unit without a position, or a position without a unit, adds nothing.
    if (unit != DiagnosticUnit::None && position >= 0) {
        if (!context.empty())
            context += ", ";
        context += UnitName(unit);
        context += ' ';
        context += std::to_string(position);
    }
    return context;
}

std::string Diagnostic::Line() const
{
    const std::string context = Context();
    if (context.empty())
        return text;
    // The line break is left out when the text is empty or ends with one: "refused" for a.bmp at
    // offset 10 becomes "refused", then "(a.bmp, offset 10)".
    return text + (text.empty() || text.back() == '\n' ? "(" : "\n(") + context + ")";
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ReportDiagnostic(Diagnostic diagnostic)
{
    // A record that names its own file takes nothing from the scopes (their positions are in theirs).
    const DiagnosticScope* first = diagnostic.file.empty() ? innermost : nullptr;
    // Walks outward, taking the first position found and stopping at the first named file. A
    // nameless scope at record 12 inside a scope for roads.dat gives "roads.dat, record 12".
    for (const DiagnosticScope* scope = first; scope; scope = scope->outer_) {
        if (diagnostic.unit == DiagnosticUnit::None && scope->unit_ != DiagnosticUnit::None) {
            diagnostic.unit = scope->unit_;
            diagnostic.position = scope->position_;
        }
        if (diagnostic.file.empty() && !scope->file_.empty()) {
            diagnostic.file = scope->file_;
            break;  // positions of outer scopes belong to other files
        }
    }
    if (Sink())
        Sink()(diagnostic);
    else
        ShowByDefault(diagnostic);
}

void ShowDiagnostic(const std::string& text)
{
    ShowDiagnosticAt({}, DiagnosticUnit::None, -1, text, DiagnosticLevel::Message);
}

void ShowDiagnosticAt(const std::string& file, DiagnosticUnit unit, std::int64_t position, const std::string& text,
                      DiagnosticLevel level)
{
    // Unit and position are dropped together, since a unit left with -1 would keep
    // ReportDiagnostic from taking the scope's position.
    ReportDiagnostic({.level = level, .file = file, .unit = position >= 0 ? unit : DiagnosticUnit::None,
                      .position = position >= 0 ? position : -1, .text = text});
}

void LogDiagnosticReason(const std::string& text)
{
    ShowDiagnosticAt({}, DiagnosticUnit::None, -1, text, DiagnosticLevel::Reason);
}

DiagnosticScope::DiagnosticScope(std::string file) : file_(std::move(file)), outer_(innermost) { innermost = this; }

// Restoring the outer scope relies on scopes ending in the reverse order of their construction, on
// the same thread, as local variables do.
DiagnosticScope::~DiagnosticScope() { innermost = outer_; }

void DiagnosticScope::At(DiagnosticUnit unit, std::int64_t position)
{
    unit_ = unit;
    position_ = position;
}
