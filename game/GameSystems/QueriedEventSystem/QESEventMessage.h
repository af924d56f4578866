#pragma once
// What every spatial event message is. Messages are plain objects made by their sender, one per event, and owned
// by the queued event (then by the batch that delivers it). Handlers receive it as QESEventMessage& and read it
// as the class they subscribed for. Main thread only.

namespace Velmora::QES
{

class QESEventMessage
{
public:
    virtual ~QESEventMessage() = default;
};

} // namespace Velmora::QES
