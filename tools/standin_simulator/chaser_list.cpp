/*
 * Keeps the players that chase the ball; parse builds a fresh list and replaces the stored one
 * only when the whole text passes, and contains scans it entry by entry.
 */
#include "tools/standin_simulator/chaser_list.h"

#include <sstream>

namespace standin {

ChaserList::ChaserList() : M_entries{{true, 1}} {}

bool ChaserList::parse(const std::string & text) {
    std::vector<Entry> entries;
    if (text != "none") {
        std::istringstream is(text);
        std::string item;
        while (std::getline(is, item, ',')) {
            // A side letter and one or two digits pass here, so "l12" gets through and is refused
            // by the range check below.
            if (item.size() < 2 || item.size() > 3 || (item[0] != 'l' && item[0] != 'r') ||
                item.find_first_not_of("0123456789", 1) != std::string::npos) {
                return false;
            }
            const int unum = std::stoi(item.substr(1));
            if (unum < 1 || unum > 11) {
                return false;
            }
            entries.push_back(Entry{item[0] == 'l', unum});
        }
        // An empty text yields no item, and a trailing comma yields no final empty item from
        // getline, so both are caught only here.
        if (entries.empty() || text.back() == ',') {
            return false;
        }
    }
    M_entries = entries;
    return true;
}

bool ChaserList::contains(bool left, int unum) const {
    for (const Entry & e : M_entries) {
        if (e.left == left && e.unum == unum) {
            return true;
        }
    }
    return false;
}

}  // namespace standin
