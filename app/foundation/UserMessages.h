#pragma once

// The boxes every page shows alike, each written once: a notice, a command that failed, the question
// before data is deleted, and the question of leaving a page that does not check. All go through the
// Interaction service, whose box belongs to the window the user is working in.

#include <QString>

// A notice or the message of a failed input check: the message, title "정보", OK, the information icon.
void Inform(const QString& message);

// The notice of text typed into a list cell that begins none of the list's entries, naming the list:
// "[<list>] 목록에 \"<typed>\"(으)로 시작하는 항목이 없습니다."
QString NoListEntryMessage(const QString& listName, const QString& typed);

// A command that failed: what failed, the reason on the next line; title "오류", OK, the critical icon.
void TellFailure(const QString& what, const QString& reason);

// A question before stored data goes (a sample, layers, test results): Yes and No, the question icon,
// title "확인"; true when the user answers Yes.
bool Confirm(const QString& question);

// The question of a Previous button on a page whose check failed ("데이터 입력이 완료되지 않았습니다. ...
// 저장하지않고 진행하겠습니까?", Yes and No, title "정보"); true when the user goes back without saving.
bool LeaveUnsaved();
