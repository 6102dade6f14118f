// The four lines about the program's maker that both programs' author-information dialogs show
// under the software line (resource scripts: narrow UTF-8 literals).
#pragma once
#define PAGORA_MAKER_LINE1 "Brinwick 电子书工作室 出品"
#define PAGORA_MAKER_LINE2 "电子邮件: studio@brinwick.example"
#define PAGORA_MAKER_LINE3 "博客: http://blog.brinwick.example"
#define PAGORA_MAKER_LINE4 "下载: http://www.brinwick.example/download"
