// Progress of long work (generation of a screen's files, transfers): an overall bar counting
// items, a bar counting steps within the current item, and a caption naming the item.
#pragma once

#include <QString>

namespace ledsmith {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setOverall(int position, int maximum) = 0;
    virtual void setItem(int position, int maximum) = 0;
    // Names the step's subject (the window whose file is being written); optional.
    virtual void setItemCaption(const QString&) {}
    // One more step of the current item (a page, a glyph); the editor keeps its interface alive here.
    virtual void step() = 0;
};

// Progress nobody watches.
class NullProgress : public Progress {
public:
    void setCaption(const QString&) override {}
    void setOverall(int, int) override {}
    void setItem(int, int) override {}
    void step() override {}
};

} // namespace ledsmith
