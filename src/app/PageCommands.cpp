/*
 * Maps each of the page's controls to one Transport call. Only seek uses `ms`; back and forward
 * step by Transport::stepMs, as the arrow keys do.
 */
#include "app/PageCommands.h"

#include "app/Transport.h"

void applyPageControl(page::Control control, std::uint32_t ms, Transport& transport) {
    switch (control) {
        case page::Control::playPause:
            transport.togglePause();
            break;
        case page::Control::back:
            transport.seekBy(-Transport::stepMs);
            break;
        case page::Control::forward:
            transport.seekBy(Transport::stepMs);
            break;
        case page::Control::seek:
            transport.seekTo(ms);
            break;
    }
}
