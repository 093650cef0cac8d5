#pragma once

#include "platform/emmet.h"

#include <QtPlugin>

// The abbreviation engine behind expandAbbreviation: a library of its own (it brings Qt's
// JavaScript engine), loaded the first time an abbreviation is expanded.
class AbbreviationEngine
{
public:
    virtual ~AbbreviationEngine() = default;
    virtual EmmetExpansion expand(const QString &line, int column, const EmmetOptions &options) = 0;
};

#define AbbreviationEngine_iid "org.vellumark.AbbreviationEngine/1"
Q_DECLARE_INTERFACE(AbbreviationEngine, AbbreviationEngine_iid)
