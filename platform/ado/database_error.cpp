#include "platform/ado/database_error.h"

#include <cstdint>

namespace ado {

database_error::database_error(QString source, QString description, std::int32_t code,
                               QString help_file)
    : m_source(std::move(source)),
      m_description(std::move(description)),
      m_code(code),
      m_help_file(std::move(help_file))
{
    m_what = (m_source + u' ' + m_description).toUtf8();
}

database_error database_error::locked_by_another(QString source, QString description)
{
    database_error e(std::move(source), std::move(description), E_FAIL_CODE);
    e.m_locked = true;
    return e;
}

database_error database_error::keys_used_up(QString source, QString description, QString table,
                                             std::int32_t code, QString sqlstate)
{
    database_error e(std::move(source), std::move(description), code);
    e.m_keys_used_up_in = std::move(table);
    e.m_sqlstate = std::move(sqlstate);
    return e;
}

database_error database_error::with_sqlstate(QString source, QString description,
                                             std::int32_t code, QString sqlstate,
                                             std::int32_t native_error)
{
    database_error e(std::move(source), std::move(description), code);
    e.m_sqlstate = std::move(sqlstate);
    e.m_native_error = native_error;
    return e;
}

bool database_error::transaction_conflict() const
{
    return m_sqlstate == u"40001" || m_sqlstate == u"40P01";
}

bool database_error::lock_wait_ended() const
{
    return m_sqlstate == u"55P03";
}

bool database_error::connection_lost() const
{
    return m_sqlstate.startsWith(u"08");
}

bool database_error::connection_cut() const
{
    return m_sqlstate == u"08S01";
}

QString database_error::system_message(std::int32_t code)
{
    // The texts a Chinese system gives for the result codes this program raises; any other code
    // gets the generic text the automation runtime gives for codes it does not know.
    struct entry {
        std::uint32_t code;
        const char16_t* text;
    };
    static const entry known[] = {
        {0x80004005u, u"未指定的错误"},
        {0x80004001u, u"未实现"},
        {0x8007000Eu, u"内存不足，无法完成此操作。"},
        {0x80070057u, u"参数错误。"},
        {0x8002000Au, u"超出当前范围。"},
        {0x80040E10u, u"没有为一个或多个必需的参数提供值。"},
        {0x80040E14u, u"命令中包含一个或多个错误。"},
        {0x80040E19u, u"在当前范围内找不到与所述特征匹配的键。"},
        {0x80040E24u, u"行集不支持向后提取。"},
        {0x80040E2Fu, u"指定的值违反了列或表的完整性约束。"},
        {0x80040E38u, u"行集使用的是开放式并发，自上次读取后列的值已被更改。"},
        {0x80040E4Eu, u"操作已被取消。"},
        {0x80040E53u, u"此提供程序不支持所请求的方法。"},
        {0x800A0BB9u, u"参数类型不正确，或不在可以接受的范围之内，或与其他参数冲突。"},
        {0x800A0BCDu, u"BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"},
        {0x800A0CC1u, u"在对应所需名称或序数的集合中，未找到项目。"},
        {0x800A0E78u, u"对象关闭时，不允许操作。"},
        {0x800A0E79u, u"对象打开时，不允许操作。"},
        {0x800A0E7Au, u"未找到提供程序。该程序可能未正确安装。"},
    };
    const auto u = static_cast<std::uint32_t>(code);
    for (const entry& e : known)
        if (e.code == u)
            return QString::fromUtf16(e.text);
    if ((u >> 16) == 0x8004u && (u & 0xFFFFu) >= 0x0200u)
        return QStringLiteral("IDispatch error #%1").arg((u & 0xFFFFu) - 0x200u);
    return QStringLiteral("Unknown error 0x") + QString::number(u, 16).toUpper();
}

} // namespace ado
