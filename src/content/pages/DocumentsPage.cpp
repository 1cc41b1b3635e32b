// The common documents of registering a company: what each is for, what it
// holds and where the current form is published. Only what the law and the
// registration authorities state; the forms themselves change, so the page
// points to where their current versions are.
#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"

namespace corvane {
namespace {

struct CompanyDocument {
    std::string_view name;
    std::string_view purpose;
    std::string_view contents;
    std::string_view source;
    std::string_view site = {};  // the official site named in `source`
};

constexpr std::string_view kRegistrationAuthority =
    "当地市场监督管理部门（登记机关）的网站、政务服务网的企业开办“一网通办”平台，或登记窗口。";

constexpr CompanyDocument kDocuments[] = {
    {"企业名称申报材料",
     "确定公司的名称。现行《企业名称登记管理规定》实行企业名称自主申报：申请人通过企业名称申报系统或在登记窗口自行查询、"
     "比对、申报名称，可以在设立登记前单独申报，也可以与设立登记一并办理。原先的“名称预先核准申请书”和“企业名称预先核准通知书”"
     "属于已被取代的名称预先核准制度。",
     "拟用的企业名称：一般由行政区划名称、字号、行业或者经营特点、组织形式组成（例如“上海”“明星”“科技”“有限公司”）；"
     "以及投资人（股东）、住所所在地等申报系统要求填写的信息。",
     kRegistrationAuthority},
    {"公司登记（备案）申请书",
     "办理公司设立登记，以及日后的变更登记和备案时向登记机关提交的申请书。依据《中华人民共和国市场主体登记管理条例》"
     "（2022年3月1日起施行）及其实施细则。",
     "登记事项：名称、公司类型、经营范围、住所、注册资本、法定代表人、有限责任公司股东或股份有限公司发起人的姓名或者名称；"
     "备案事项：章程、经营期限、董事、监事、高级管理人员、登记联络员等。",
     "格式由国家市场监督管理总局统一制定，见其网站公布的登记文书；各地登记机关的网站和网上办理系统提供当地使用的版本。",
     "https://www.samr.gov.cn"},
    {"公司章程",
     "公司的基本规则，设立登记时提交，也是上述备案事项之一。有限责任公司的股东应当在公司章程上签名或者盖章。",
     "《中华人民共和国公司法》要求有限责任公司章程载明：公司名称和住所；经营范围；注册资本；股东的姓名或者名称；"
     "股东的出资额、出资方式和出资日期；公司的机构及其产生办法、职权、议事规则；公司法定代表人的产生、变更办法；"
     "以及股东会认为需要规定的其他事项。自2024年7月1日起施行的公司法规定，有限责任公司全体股东认缴的出资额"
     "应当按照章程的规定自公司成立之日起五年内缴足。",
     "不少地方的登记机关在网站或网上办理系统中提供章程参考文本；章程内容由股东依法自行制定。"},
    {"股东的主体资格证明或自然人身份证明",
     "证明股东（发起人）是谁。",
     "自然人股东：身份证件复印件；法人股东：营业执照复印件等主体资格证明。",
     kRegistrationAuthority},
    {"法定代表人、董事、监事和经理的任职文件及身份证明",
     "证明这些人员依照法律和章程产生。",
     "股东会决议或股东决定等任职文件，以及相关人员的身份证件复印件。",
     kRegistrationAuthority},
    {"住所（经营场所）使用证明",
     "证明公司可以使用所登记的住所。",
     "房屋产权证明或租赁合同等；部分地区实行住所（经营场所）申报承诺制，具体要求以当地规定为准。",
     kRegistrationAuthority},
    {"授权委托书及代理人身份证明",
     "由他人代为办理登记时提交。",
     "委托事项和权限、委托期限，以及代理人的身份证件复印件。",
     kRegistrationAuthority},
};

std::string buildDocumentsPage()
{
    std::string page = pageStart("公司常用文档", "td{max-width:36em}");
    page += "<h1>公司常用文档</h1>\n"
            "<p>在中国大陆设立公司时常用的文件。本页说明各文件的用途和主要内容，不附表格本身：表格格式会调整，"
            "请以登记机关公布的最新版本为准。</p>\n"
            "<table>\n<tr><th>文件</th><th>用途</th><th>主要内容</th><th>最新格式从哪里取得</th></tr>\n";
    for (const auto& document : kDocuments) {
        page += "<tr><td>";
        appendEscapedHtml(page, document.name);
        page += "</td><td>";
        appendEscapedHtml(page, document.purpose);
        page += "</td><td>";
        appendEscapedHtml(page, document.contents);
        page += "</td><td>";
        appendEscapedHtml(page, document.source);
        if (!document.site.empty()) {
            page += "<br><a href=\"";
            appendEscapedHtml(page, document.site);
            page += "\">";
            appendEscapedHtml(page, document.site);
            page += "</a>";
        }
        page += "</td></tr>\n";
    }
    page += "</table>\n<p class=\"note\">登记完成后，登记机关向公司颁发营业执照。各地对材料份数、签字方式和网上办理的要求不尽相同，"
            "办理前请向当地登记机关确认。</p>\n";
    appendPageEnd(page);
    return page;
}

}  // namespace

std::string documentsPage()
{
    static const std::string page = buildDocumentsPage();
    return page;
}

}  // namespace corvane
