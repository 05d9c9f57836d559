// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/termfixture.h"

namespace zlv::test {

// Assembles the settings text in memory with CRLF line ends, one section after another. The
// optional line has to go in before "[zam]" opens, since a key belongs to the section header above
// it.
QByteArray termSettingsFile(bool followsTerm)
{
    QByteArray file = "[options]\r\npar=6\r\n"
                      "[extras]\r\nanchor=2027-09-06\r\nanchorparity=1\r\n"
                      "termstart=2027-09-01\r\ntermend=2027-12-30\r\n";
    // Following the term is expressed by leaving the key out, not by writing 1.
    if (!followsTerm)
        file += "realterm=0\r\n";
    file += "[zam]\r\n"
            "data-1=04.11.2027\r\nday-1=7\r\ncz-1=1\r\n"
            "data-2=2027-11-06\r\nday-2=1\r\ncz-2=2\r\n"
            "data-3=08.11.2027\r\nday-3=7\r\ncz-3=2\r\n"
            "data-4=31.02.2027\r\nday-4=1\r\ncz-4=1\r\n"
            "data-5=05.11.2027\r\nday-5=9\r\ncz-5=1\r\n"
            "data-6=30.12.1899\r\nday-6=0\r\ncz-6=0\r\n"
            "data-7=13.11.2027\r\nday-7=3\r\ncz-7=1\r\n"
            "data-8=13.11.2027\r\nday-8=2\r\ncz-8=2\r\n";
    return file;
}

} // namespace zlv::test
