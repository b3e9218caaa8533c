// Binds MeridexEx functions by name at their first use: the library is loaded on the first request
// (from the program folder, then the folder named by BORVANE_PROGRAM_DIR, then the system's library
// path) and each function is resolved by its exported name. A missing library or function gives a
// null function and an error text the caller can log; nothing is thrown.
#pragma once

#include "outside/meridexex/MeridexEx.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

class MeridexExBinding {
public:
    explicit MeridexExBinding(QString libraryName = QString::fromLatin1(MeridexExNames::kLibrary));
    MeridexExBinding(const MeridexExBinding&) = delete;
    MeridexExBinding& operator=(const MeridexExBinding&) = delete;

    // The exported function of that name, or null with *error set ("File not found: MeridexEx",
    // "Can't find DLL entry point <name> in MeridexEx"). A library that failed to load is tried again
    // on the next request.
    QFunctionPointer Resolve(const char* name, QString* error);

    template <typename Fn>
    Fn Function(const char* name, QString* error)
    {
        return reinterpret_cast<Fn>(Resolve(name, error));
    }

    bool IsLoaded() const { return library_.isLoaded(); }
    // Where the library was loaded from (empty until it is).
    QString LoadedFrom() const { return IsLoaded() ? library_.fileName() : QString(); }

private:
    bool Load(QString* error);
    QStringList Candidates() const;

    QString name_;
    QLibrary library_;
};
