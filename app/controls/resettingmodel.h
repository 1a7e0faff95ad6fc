#pragma once

// A model whose rows change all at once (a load, a search, a sort): the change runs inside the
// model's reset, so a view never reads a count it has not been told.

#include <functional>

namespace tolvane {

template <class Base>
class ResettingModel : public Base
{
public:
    using Base::Base;

    // Tells the views the rows change; `change`, when given, makes the change between the two
    // signals.
    void reset(const std::function<void()> &change = {})
    {
        this->beginResetModel();
        if (change)
            change();
        this->endResetModel();
    }
};

} // namespace tolvane
