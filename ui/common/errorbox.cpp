#include "ui/common/errorbox.h"

#include "storage/fileerror.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QString applicationTitle()
{
    return u"ZELOVARIKA"_s;
}

void showStandardError(const Services &services, QWidget *parent, const QString &text)
{
    QString shown = text;
    if (!shown.endsWith(u'.'))
        shown += u'.';
    services.dialogs->showError(parent, applicationTitle(), shown);
}

QString describeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return u"Недостаточно памяти"_s;
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return u"Неизвестная ошибка"_s;
    }
}

} // namespace zlv
