#include "core/laufmarke.h"

namespace core {

namespace {
// One count for the program: kept here, in the program library, and reached
// only through these functions, so that every program and test linking the
// library counts in the same place.
int lebendeLaufmarken = 0;
}  // namespace

Laufmarke::Laufmarke(bool& marke) noexcept : flag_(&marke), vorher_(marke)
{
    marke = true;
    ++lebendeLaufmarken;
}

Laufmarke::Laufmarke(int& tiefe) noexcept : tiefe_(&tiefe)
{
    ++tiefe;
    ++lebendeLaufmarken;
}

Laufmarke::~Laufmarke()
{
    if (flag_) *flag_ = vorher_;
    if (tiefe_) --*tiefe_;
    --lebendeLaufmarken;
}

int Laufmarke::lebende() noexcept
{
    return lebendeLaufmarken;
}

}  // namespace core
